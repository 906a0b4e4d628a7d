#include "catalogue/CatalogueText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool LoadCatalogueText(const QString& packagePath, FilmList& films, QByteArray& text,
                       CatalogueReadError& error)
{
    films.clear();
    text.clear();
    const QString path = QDir(packagePath).filePath(CatalogueFileName);
    if (QFileInfo(path).isDir()) {
        // Opening a folder as a file succeeds on some systems; it is no catalogue all the same.
        error = {int(QFileDevice::OpenError), QStringLiteral("%1: is a folder, not a file").arg(path)};
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = {int(file.error()), QStringLiteral("%1: %2").arg(path, file.errorString())};
        return false;
    }
    text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = {int(file.error()), QStringLiteral("%1: %2").arg(path, file.errorString())};
        text.clear();
        return false;
    }
    return true;
}

QString CataloguePackageOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir() && info.fileName().compare(CatalogueFileName, Qt::CaseInsensitive) == 0)
        return info.absolutePath();
    return info.absoluteFilePath();
}

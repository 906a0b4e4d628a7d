// SPDX-License-Identifier: GPL-3.0-or-later
// Writes down what the window shows and writes in a fixed run of the user's flows, so that two
// builds of the program can be compared byte for byte (bench/compare_window.sh):
//   window_transcript OUT_DIR [FILMS]
// With FILMS the catalogue is a generated one of that many films, else the sample catalogue.
// OUT_DIR receives the result area's text of each page, the clipboard after each copy, the
// exported files, the preferences file and every dialog's texts, in the order asked.
// The window is found and driven only through its controls' object names and the dialog host.

#include "CatalogueGenerator.h"
#include "desktop/app/App.h"
#include "desktop/dialogs/DialogHost.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QQueue>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <functional>

namespace
{

// Answers every dialog from queues (boxes: the action button unless told otherwise) and writes
// down each request with the run's temporary folder replaced by HOME.
class TranscriptHost : public DialogHost
{
public:
    explicit TranscriptHost(QString home) : m_home(std::move(home)) {}

    QQueue<std::optional<FileItem>> files;
    QQueue<int> boxAnswers;
    QStringList lines;
    bool endOfImportSeen = false;

    int messageBox(const MessageBoxRequest& r) override
    {
        lines << QStringLiteral("box [%1] [%2] [%3|%4|%5] icon %6")
                     .arg(plain(r.message), plain(r.explanation), r.btnAct, r.btnCancel, r.btnAlt)
                     .arg(r.icon);
        if (r.message.startsWith(QStringLiteral("Terminé.")))
            endOfImportSeen = true;
        return boxAnswers.isEmpty() ? 1 : boxAnswers.dequeue();
    }
    void showAlert(const QString& message) override
    {
        lines << QStringLiteral("alert [%1]").arg(plain(message));
    }
    std::optional<FileItem> openFile(const FileDialogRequest& r) override
    {
        lines << QStringLiteral("open ") + request(r);
        return files.isEmpty() ? std::nullopt : files.dequeue();
    }
    std::optional<FileItem> saveFile(const FileDialogRequest& r) override
    {
        lines << QStringLiteral("save ") + request(r);
        return files.isEmpty() ? std::nullopt : files.dequeue();
    }
    std::optional<FileItem> chooseFolder(const FileDialogRequest& r) override
    {
        lines << QStringLiteral("folder ") + request(r);
        return files.isEmpty() ? std::nullopt : files.dequeue();
    }
    void notify(const QString& summary, const QString& body, const std::function<void()>&) override
    {
        lines << QStringLiteral("notify ") + summary + QLatin1Char(' ') + body;
    }
    void beep() override { lines << QStringLiteral("beep"); }
    void playSound(const Sound&, bool) override { lines << QStringLiteral("sound"); }
    bool soundPlaying(const Sound&) override { return false; }

    QString plain(QString text) const
    {
        return text.replace(m_home, QStringLiteral("HOME"))
            .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
            .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    }

private:
    QString request(const FileDialogRequest& r) const
    {
        return QStringLiteral("[%1] [%2] [%3] [%4]")
            .arg(r.title, r.filter, plain(r.startFolder), r.proposedName);
    }

    QString m_home;
};

// Records the addresses the program hands to the browser, mail program or file manager.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    explicit UrlRecorder(TranscriptHost& host) : m_host(host) {}
public slots:
    void openUrl(const QUrl& url) { m_host.lines << QStringLiteral("url ") + m_host.plain(url.toString()); }

private:
    TranscriptHost& m_host;
};

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool copyTree(const QString& from, const QString& to)
{
    if (QFileInfo(from).isDir()) {
        QDir().mkpath(to);
        for (const QString& name :
             QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (!copyTree(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
                return false;
        return true;
    }
    return writeFile(to, readFile(from));
}

void waitUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents();
}

QMainWindow* theWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("WinMain"))
            return qobject_cast<QMainWindow*>(widget);
    return nullptr;
}

template <class Control> Control* control(const char* name)
{
    QMainWindow* window = theWindow();
    return window ? window->findChild<Control*>(QLatin1String(name)) : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: window_transcript OUT_DIR [FILMS]\n");
        return 2;
    }
    const QString out = app.arguments().at(1);
    const int films = app.arguments().value(2).toInt();
    QDir().mkpath(out);

    const QString package = home.path() + QStringLiteral("/Filmstash.fsdb");
    if (films > 0) {
        QDir().mkpath(package + QStringLiteral("/Jaquettes"));
        writeFile(package + QStringLiteral("/Jaquettes/A0.jpg"), "cover");
        if (!writeFile(package + QStringLiteral("/DVD.plist"), GenerateCatalogue(films)))
            return 1;
    } else if (!copyTree(QStringLiteral(FILMSTASH_SAMPLES "/Filmstash.fsdb"), package)) {
        return 1;
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);

    TranscriptHost host(home.path());
    UrlRecorder urls(host);
    for (const char* scheme : {"file", "http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &urls, "openUrl");
    Desktop::setDialogHost(&host);
    // A first run: the start-up notes are answered with their first button.
    app.StartUp();
    QCoreApplication::processEvents();
    auto* open = control<QPushButton>("PushBtnOuvFich");
    auto* save = control<QPushButton>("PushBtnSauv");
    auto* copy = control<QPushButton>("PushBtnPressPap");
    auto* refresh = control<QPushButton>("PushBtnRafraich");
    auto* popup = control<QComboBox>("PopupMenuTextTL");
    auto* area = control<QPlainTextEdit>("TextAreaResult");
    auto* title = control<QLineEdit>("TextFieldTitre");
    auto* search = control<QLineEdit>("TextFieldRech");
    auto* replacement = control<QLineEdit>("TextFieldRempl");
    if (!open || !save || !copy || !refresh || !popup || !area || !title || !search || !replacement)
        return 1;

    // Copying before any read asks to read first; cancelled.
    host.boxAnswers.enqueue(2);
    copy->click();
    // A folder that holds no catalogue, then the catalogue itself.
    QDir().mkpath(home.path() + QStringLiteral("/Vide.fsdb"));
    host.files.enqueue(FileItem(home.path() + QStringLiteral("/Vide.fsdb")));
    open->click();
    host.files.enqueue(FileItem(package));
    open->click();
    waitUntil([&] { return host.endOfImportSeen && open->text() != QLatin1String("A&rrêter"); });

    title->setText(QStringLiteral("Ciné & \"club\"\u00a0: à voir"));
    search->setText(QStringLiteral("https://duckduckgo.com/?q="));
    replacement->setText(QStringLiteral("%20"));
    for (int page = 0; page < 3; ++page) {
        popup->setCurrentIndex(page);
        refresh->click();
        writeFile(QStringLiteral("%1/page-%2.txt").arg(out).arg(page), area->toPlainText().toUtf8());
        copy->click();
        writeFile(QStringLiteral("%1/clipboard-%2.txt").arg(out).arg(page),
                  QGuiApplication::clipboard()->text().toUtf8());
    }

    // The export, its covers copied; then once more with the links broken and cancelled.
    const QString site = home.path() + QStringLiteral("/site");
    QDir().mkpath(site);
    for (const char* name : {"index.html", "indexL.html", "mef_films.css"})
        host.files.enqueue(FileItem(site + QLatin1Char('/') + QLatin1String(name)));
    save->click();
    copyTree(site, out + QStringLiteral("/site"));
    for (const char* name : {"index.html", "autre.html", "mef_films.css"})
        host.files.enqueue(FileItem(site + QLatin1Char('/') + QLatin1String(name)));
    host.boxAnswers.enqueue(2);
    save->click();

    if (QAction* preview = theWindow()->menuBar()->findChild<QAction*>(QStringLiteral("FichierApercu")))
        preview->trigger();
    theWindow()->close();
    QCoreApplication::processEvents();
    writeFile(out + QStringLiteral("/prefs.txt"),
              host.plain(QString::fromUtf8(readFile(config + QStringLiteral("/FilmstashHTML Prefs.txt"))))
                  .toUtf8());
    host.lines.replaceInStrings(QRegularExpression(QStringLiteral("filmstashhtml-apercu-[A-Za-z0-9]+")),
                                QStringLiteral("filmstashhtml-apercu-XXXXXX"));
    writeFile(out + QStringLiteral("/dialogs.txt"), host.lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    for (const char* scheme : {"file", "http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    Desktop::setDialogHost(nullptr);
    delete theWindow();
    return 0;
}

#include "window_transcript.moc"

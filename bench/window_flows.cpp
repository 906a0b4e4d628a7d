// SPDX-License-Identifier: GPL-3.0-or-later
// Times the user's flows through the real window (offscreen), on a generated catalogue:
//   window_flows [FILMS] [--covers SIZE_KB]
// - import: from the chosen package to the end message, with the page in the result area;
// - the longest gap between the ticks of a 10 ms timer meanwhile (how long the window froze),
//   and, for comparison, that gap while the file is read on the user-interface thread, as the
//   window did before the worker read it;
// - switching the popup between the list page, the style sheet and the table page;
// - the export of the three files and, with --covers, of one cover of SIZE_KB per film;
// - quitting while a read is under way: from the close to the window gone.
// Dialogs are answered by a host of this program, so the times are the program's own.

#include "CatalogueGenerator.h"
#include "core/catalogue/CatalogueText.h"
#include "desktop/app/App.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/DialogHost.h"
#include "desktop/import/ImportRun.h"
#include "desktop/window/MainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QQueue>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>

namespace
{

// Answers every dialog at once: files from a queue, boxes with their action button. Notes when
// the end of an import is announced.
class BenchDialogHost : public DialogHost
{
public:
    QQueue<std::optional<FileItem>> files;
    QElapsedTimer* clock = nullptr;
    qint64 endMessageMs = -1;
    QString lastMessage;

    int messageBox(const MessageBoxRequest& request) override
    {
        lastMessage = request.message;
        if (request.message.startsWith(QStringLiteral("Terminé.")))
            endMessageMs = clock->elapsed();
        return 1;
    }
    void showAlert(const QString& message) override
    {
        std::fprintf(stderr, "alert: %s\n", qPrintable(message));
    }
    std::optional<FileItem> openFile(const FileDialogRequest&) override { return files.dequeue(); }
    std::optional<FileItem> saveFile(const FileDialogRequest&) override { return files.dequeue(); }
    std::optional<FileItem> chooseFolder(const FileDialogRequest&) override { return files.dequeue(); }
    void notify(const QString&, const QString&, const std::function<void()>&) override {}
    void beep() override {}
    void playSound(const Sound&, bool) override {}
    bool soundPlaying(const Sound&) override { return false; }
};

// The longest gap between two ticks of a 10 ms timer while it runs.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = qMax(m_longest, m_clock.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return qMax(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

void waitUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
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
    const QStringList args = app.arguments();
    const int films =
        args.size() > 1 && !args.at(1).startsWith(QLatin1String("--")) ? args.at(1).toInt() : 32767;
    const int coverKB = args.contains(QStringLiteral("--covers"))
                            ? args.value(args.indexOf(QStringLiteral("--covers")) + 1).toInt()
                            : 0;

    const QString package = home.path() + QStringLiteral("/Filmstash.fsdb");
    QDir().mkpath(package + QStringLiteral("/Jaquettes"));
    const QByteArray catalogue = GenerateCatalogue(films);
    if (!writeFile(package + QStringLiteral("/DVD.plist"), catalogue))
        return 1;
    if (coverKB > 0) {
        const QByteArray cover(coverKB * 1024, 'j');
        for (int i = 0; i < films; ++i)
            if (!writeFile(package + QStringLiteral("/Jaquettes/%1.jpg").arg(i), cover))
                return 1;
    }
    std::printf("catalogue: %d films, %.1f MB", films, catalogue.size() / 1e6);
    if (coverKB > 0)
        std::printf(", %d covers of %d KB", films, coverKB);
    std::printf("\n");

    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  QStringLiteral("/FilmstashHTML Prefs.txt"),
              "Nom Titre Page :@: Mes films\n");
    BenchDialogHost host;
    Desktop::setDialogHost(&host);
    app.StartUp();
    MainWindow* window = app.mainWindow();
    auto* open = window->findChild<QPushButton*>(QStringLiteral("PushBtnOuvFich"));
    auto* save = window->findChild<QPushButton*>(QStringLiteral("PushBtnSauv"));
    auto* popup = window->findChild<QComboBox*>(QStringLiteral("PopupMenuTextTL"));
    auto* area = window->findChild<QPlainTextEdit*>(QStringLiteral("TextAreaResult"));
    QCoreApplication::processEvents();

    // The file read on the user-interface thread, as the reading path did before.
    StallMeter stalls;
    {
        FilmList films;
        QByteArray text;
        CatalogueReadError error;
        stalls.start();
        LoadCatalogueText(package, films, text, error);
        std::printf("reading the file on the user-interface thread (the former reading path): longest "
                    "stall %lld ms\n",
                    stalls.stop());
    }

    // Import.
    QElapsedTimer clock;
    host.clock = &clock;
    host.files.enqueue(FileItem(package));
    stalls.start();
    clock.start();
    open->click();
    const qint64 clickMs = clock.elapsed();
    // The worker's part (reading and cutting the file) apart from the end's (the page shown).
    waitUntil([&] { return window->findChild<ImportRun*>()->workerFinished() || host.endMessageMs >= 0; });
    const qint64 workerStall = stalls.stop();
    const qint64 workerMs = clock.elapsed();
    stalls.start();
    waitUntil([&] { return host.endMessageMs >= 0; });
    const qint64 endStall = stalls.stop();
    std::printf(
        "import: %lld ms from the chosen package to the end message (in the button's handler: %lld ms); "
        "result area %lld characters\n"
        "  longest stall of the event loop while the worker read and cut the file (%lld ms): %lld ms; "
        "while the end showed the page: %lld ms\n",
        host.endMessageMs, clickMs, qint64(area->document()->characterCount()), workerMs, workerStall,
        endStall);
    std::printf("  end message: %s\n", qPrintable(QString(host.lastMessage).replace(QLatin1Char('\n'), ' ')));

    // Popup.
    for (int index : {1, 2, 0}) {
        stalls.start();
        clock.restart();
        popup->setCurrentIndex(index);
        const qint64 ms = clock.elapsed();
        const qint64 stall = stalls.stop();
        std::printf("popup to %s: %lld ms (%lld characters), longest stall %lld ms\n",
                    qPrintable(popup->itemText(index)), ms, qint64(area->document()->characterCount()),
                    stall);
    }

    // Export.
    const QString site = home.path() + QStringLiteral("/site");
    QDir().mkpath(site);
    for (const char* name : {"index.html", "indexL.html", "mef_films.css"})
        host.files.enqueue(FileItem(site + QLatin1Char('/') + QLatin1String(name)));
    stalls.start();
    clock.restart();
    save->click(); // the covers question is answered "Copier"; without covers there is nothing to copy
    const qint64 exportMs = clock.elapsed();
    const qint64 exportStall = stalls.stop();
    const int copied = QDir(site + QStringLiteral("/Jaquettes")).entryList(QDir::Files).size();
    std::printf("export: %lld ms for the three files%s (%d covers copied); longest stall %lld ms\n", exportMs,
                coverKB > 0 ? " and the covers" : "", copied, exportStall);
    // Quitting in the middle of a read: the window goes without waiting for the file.
    std::atomic<bool> reading{false};
    window->findChild<ImportRun*>()->setReadObserver([&reading](qsizetype) { reading = true; });
    host.files.enqueue(FileItem(package));
    open->click();
    waitUntil([&] { return reading.load(); });
    QThread* worker = window->findChild<QThread*>(QStringLiteral("ThreadMouline"));
    clock.restart();
    window->close(); // the question about the run is answered "stop and quit"
    const qint64 closeMs = clock.elapsed();
    worker->wait();
    const qint64 workerEndMs = clock.elapsed();
    delete window;
    std::printf("quit during a read: %lld ms from the close to the window gone (the close, settings saved: "
                "%lld ms; the worker ended after %lld ms)\n",
                clock.elapsed(), closeMs, workerEndMs);
    Desktop::setDialogHost(nullptr);
    return 0;
}

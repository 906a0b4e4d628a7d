// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dialogs/DesktopSound.h"

#include "desktop/dialogs/Sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <canberra.h>

namespace
{

// Where the data of a sound's source lies, as a path QFile opens: a resource or a local file.
QString readablePath(const QUrl& source)
{
    // For example "qrc:/resources/Zoum.wav" has the path "/resources/Zoum.wav", which becomes
    // ":/resources/Zoum.wav".
    if (source.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + source.path();
    if (source.isLocalFile())
        return source.toLocalFile();
    // Any other scheme gives an empty path, so fileFor returns nothing and play reports false.
    return {};
}

} // namespace

DesktopSound::~DesktopSound()
{
    // The context exists only when ensureContext created it.
    if (m_context)
        ca_context_destroy(m_context);
}

bool DesktopSound::ensureContext()
{
    if (m_context)
        return true;
    if (m_contextFailed)
        return false;
    // Asked once: a machine without a sound service keeps beeping instead for the whole run.
    if (ca_context_create(&m_context) != CA_SUCCESS) {
        // Cleared so that the destructor and playing never use a context whose creation failed.
        m_context = nullptr;
        m_contextFailed = true;
        return false;
    }
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    // The variadic list of name/value pairs must end with nullptr.
    ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, name.constData(), CA_PROP_APPLICATION_ID,
                            "filmstashhtml", CA_PROP_APPLICATION_ICON_NAME, "filmstashhtml", nullptr);
    return true;
}

QString DesktopSound::fileFor(const Sound& sound)
{
    // The cache holds only extracted resource copies, keyed by the source URL's text.
    const QString key = sound.source.toString();
    const auto known = m_files.constFind(key);
    if (known != m_files.constEnd())
        return *known;
    const QString path = readablePath(sound.source);
    if (path.isEmpty())
        return {};
    // Local files are not cached: each call checks again that a regular file is there.
    if (!path.startsWith(QLatin1Char(':')))
        return QFileInfo(path).isFile() ? path : QString();
    // The temporary folder is made only when the first resource sound is played.
    if (!m_extracted)
        m_extracted = std::make_unique<QTemporaryDir>();
    if (!m_extracted->isValid())
        return {};
    // The file is named after the sound, which the service may show to the user.
    const QString copy = m_extracted->filePath(QFileInfo(sound.name).fileName());
    // QFile::copy does not overwrite an existing file, so an earlier copy of that name is removed
    // first.
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        return {};
    return m_files[key] = copy;
}

bool DesktopSound::play(const Sound& sound, bool overlap)
{
    // The path goes to the C library in the local 8-bit encoding.
    const QByteArray file = fileFor(sound).toLocal8Bit();
    if (file.isEmpty() || !ensureContext())
        return false;
    ca_proplist* properties = nullptr;
    if (ca_proplist_create(&properties) != CA_SUCCESS)
        return false;
    ca_proplist_sets(properties, CA_PROP_MEDIA_FILENAME, file.constData());
    ca_proplist_sets(properties, CA_PROP_MEDIA_ROLE, "event");
    const QByteArray description = sound.name.toUtf8();
    ca_proplist_sets(properties, CA_PROP_EVENT_DESCRIPTION, description.constData());
    // Each playback gets its own id, starting at 1, so that playing can ask about exactly one
    // playback.
    const std::uint32_t id = m_nextId++;
    const bool started = ca_context_play_full(m_context, id, properties, nullptr, nullptr) == CA_SUCCESS;
    ca_proplist_destroy(properties);
    // Overlapping copies are not recorded, so playing keeps following the playback that was
    // started without overlap.
    if (started && !overlap)
        m_lastIds.insert(sound.source.toString(), id);
    return started;
}

bool DesktopSound::playing(const Sound& sound)
{
    const auto last = m_lastIds.constFind(sound.source.toString());
    // With no context or no recorded playback there is nothing to ask, so false.
    if (!m_context || last == m_lastIds.constEnd())
        return false;
    int playing = 0;
    // Counts as playing only when the query succeeds and reports a nonzero flag.
    return ca_context_playing(m_context, *last, &playing) == CA_SUCCESS && playing != 0;
}

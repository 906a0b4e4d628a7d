// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/BuildDescription.h"

#include <QSysInfo>

namespace Desktop
{

namespace
{

// Maps the three kernel types named here to their usual system names. Any other kernel is shown
// with its first letter raised, so "freebsd" becomes "Freebsd", and an empty one becomes
// "Unknown".
QString systemName()
{
    const QString kernel = QSysInfo::kernelType();
    if (kernel == QLatin1String("linux"))
        return QStringLiteral("Linux");
    if (kernel == QLatin1String("darwin"))
        return QStringLiteral("macOS");
    if (kernel == QLatin1String("winnt"))
        return QStringLiteral("Windows");
    return kernel.isEmpty() ? QStringLiteral("Unknown") : kernel.left(1).toUpper() + kernel.mid(1);
}

// Chosen at compile time from the compiler's own predefined macros. Clang is tested first because
// it also defines __GNUC__ and would otherwise be reported as GCC.
QString compilerVersion()
{
#if defined(__clang__)
    return QStringLiteral("Clang %1.%2.%3")
        .arg(__clang_major__)
        .arg(__clang_minor__)
        .arg(__clang_patchlevel__);
#elif defined(__GNUC__)
    return QStringLiteral("GCC %1.%2.%3").arg(__GNUC__).arg(__GNUC_MINOR__).arg(__GNUC_PATCHLEVEL__);
#elif defined(_MSC_VER)
    return QStringLiteral("MSVC %1").arg(_MSC_FULL_VER);
#else
    return QStringLiteral("unknown compiler");
#endif
}

} // namespace

QString buildDescription()
{
    // currentCpuArchitecture gives the processor the program runs on, such as "x86_64" or "arm64".
    return systemName() + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture() + QStringLiteral(" - Qt (") +
           compilerVersion() + QLatin1Char(')');
}

QString shortVersion()
{
    // FILMSTASH_VERSION is pasted into the literal at compile time, so it must be defined as a
    // string literal.
    return QStringLiteral("v." FILMSTASH_VERSION);
}

} // namespace Desktop

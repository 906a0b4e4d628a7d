// SPDX-License-Identifier: GPL-3.0-or-later
// Telling an inert drawing from one that would run or fetch something in a browser.

#include "core/export/SvgCover.h"

#include <QXmlStreamReader>

namespace
{

const QString XhtmlNamespace = QStringLiteral("http://www.w3.org/1999/xhtml");

bool refuse(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return false;
}

// A reference that stays inside the drawing: a fragment of it, or a raster picture held in it.
bool staysInside(QString value)
{
    value = value.trimmed();
    if (value.startsWith(u'\'') || value.startsWith(u'"'))
        value = value.mid(1).trimmed();
    if (value.startsWith(u'#'))
        return true;
    static const char* const Rasters[] = {"data:image/png", "data:image/jpeg", "data:image/gif",
                                          "data:image/webp"};
    for (const char* raster : Rasters) {
        if (value.startsWith(QLatin1String(raster), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Style text (a style element's or attribute's, or a presentation attribute) that fetches
// nothing: every url() points inside the drawing, and nothing is imported.
bool styleStaysInside(const QString& text)
{
    if (text.contains(QLatin1String("@import"), Qt::CaseInsensitive))
        return false;
    for (qsizetype at = text.indexOf(QLatin1String("url("), 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(QLatin1String("url("), at + 4, Qt::CaseInsensitive)) {
        if (!staysInside(text.mid(at + 4)))
            return false;
    }
    return true;
}

// Whether an attribute, or an animation's target, could run something or fetch something.
bool attributeIsActive(const QXmlStreamAttribute& attribute)
{
    const QString name = attribute.name().toString().toLower();
    const QString value = attribute.value().toString();
    if (name.startsWith(QLatin1String("on")))
        return true; // an event attribute
    if (name == QLatin1String("href") || name == QLatin1String("src"))
        return !staysInside(value);
    // A browser reads "java script:" with a tab or a line end inside as "javascript:".
    QString squeezed;
    for (const QChar c : value) {
        if (c.unicode() > 0x20)
            squeezed += c.toLower();
    }
    return squeezed.contains(QLatin1String("javascript:")) || !styleStaysInside(value);
}

bool elementIsActive(const QXmlStreamReader& xml)
{
    const QString name = xml.name().toString().toLower();
    if (name == QLatin1String("script") || name == QLatin1String("foreignobject") ||
        xml.namespaceUri() == XhtmlNamespace)
        return true;
    // An animation that sets a link or an event attribute runs what it sets.
    if (name == QLatin1String("set") || name == QLatin1String("animate")) {
        const QString target = xml.attributes().value(QStringLiteral("attributeName")).toString().toLower();
        if (target.endsWith(QLatin1String("href")) || target.startsWith(QLatin1String("on")))
            return true;
    }
    return false;
}

} // namespace

bool IsDrawingName(const QString& name)
{
    return name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive);
}

bool IsInertDrawing(const QByteArray& svg, QString* why)
{
    if (svg.startsWith("\x1f\x8b"))
        return refuse(why, QStringLiteral("a compressed drawing, which cannot be checked"));
    QXmlStreamReader xml(svg);
    bool inStyle = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (!xml.entityDeclarations().isEmpty() || xml.text().contains(QLatin1String("<!ENTITY")))
                return refuse(why, QStringLiteral("a drawing declaring entities"));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            return refuse(why, QStringLiteral("a drawing with a processing instruction"));
        case QXmlStreamReader::EntityReference:
            return refuse(why, QStringLiteral("a drawing using an entity"));
        case QXmlStreamReader::StartElement:
            if (elementIsActive(xml))
                return refuse(why, QStringLiteral("a drawing holding a script or a web page"));
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                if (attributeIsActive(attribute))
                    return refuse(why, QStringLiteral("a drawing holding a script, an event attribute or an "
                                                      "external reference"));
            }
            inStyle = xml.name().compare(QLatin1String("style"), Qt::CaseInsensitive) == 0;
            break;
        case QXmlStreamReader::Characters:
            if (inStyle && !styleStaysInside(xml.text().toString()))
                return refuse(why, QStringLiteral("a drawing whose style fetches an external reference"));
            break;
        case QXmlStreamReader::EndElement:
            inStyle = false;
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return refuse(why, QStringLiteral("a drawing that is not well-formed"));
    return true;
}

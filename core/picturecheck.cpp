/*
 * Walks JPEG markers to decide whether the data reaches its end-of-image marker. It switches
 * between parsing segments and scanning entropy-coded data after each start-of-scan. fileComplete
 * reads the whole file and turns read errors and truncation into a reason text.
 */
#include "core/picturecheck.h"

#include <QFile>

#include <cstring>

namespace {
constexpr uchar kMarker = 0xFF;
constexpr uchar kStartOfImage = 0xD8;
constexpr uchar kEndOfImage = 0xD9;
constexpr uchar kStartOfScan = 0xDA;

bool isStandalone(uchar c)
{
    // TEM, RST0-7, SOI, EOI: markers without a length.
    return c == 0x01 || (c >= 0xD0 && c <= 0xD9);
}
}

bool pictureCheck::jpegComplete(const QByteArray &data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    const int iSize = data.size();
    // Data that does not begin with the start-of-image marker counts as no JPEG and passes; empty
    // data passes too.
    if (iSize < 2 || p[0] != kMarker || p[1] != kStartOfImage)
        return true;
    int i = 2;
    bool bInScan = false;
    while (i < iSize) {
        if (bInScan) {
            // Entropy-coded data: a marker is 0xFF followed by anything but 0x00 (a stuffed
            // byte) or a restart marker.
            const void *pFound = std::memchr(p + i, kMarker, size_t(iSize - i));
            if (!pFound)
                return false;
            i = int(static_cast<const uchar *>(pFound) - p);
            // A 0xFF as the very last byte means the data stops inside the scan.
            if (i + 1 >= iSize)
                return false;
            const uchar c = p[i + 1];
            // 0xFF 0x00 and restart markers stay within the scan and are skipped as two bytes.
            // 0xFF 0xFF is fill, so only one byte is skipped and the second 0xFF is examined
            // again.
            if (c == 0x00 || (c >= 0xD0 && c <= 0xD7) || c == kMarker) {
                i += c == kMarker ? 1 : 2;
                continue;
            }
            // Any other marker ends the scan and is parsed below as a segment header.
            bInScan = false;
        }
        if (p[i] != kMarker)
            return false;
        // Fill bytes before a marker.
        while (i + 1 < iSize && p[i + 1] == kMarker)
            ++i;
        if (i + 1 >= iSize)
            return false;
        const uchar c = p[i + 1];
        if (c == kEndOfImage)
            return true;
        if (isStandalone(c)) {
            i += 2;
            continue;
        }
        if (i + 3 >= iSize)
            return false;
        // The big-endian length counts its own two bytes but not the marker, so a length of 16
        // advances i by 18.
        const int iLength = (p[i + 2] << 8) | p[i + 3];
        if (iLength < 2)
            return false;
        i += 2 + iLength;
        // i equal to iSize passes this check. The loop then ends and the data counts as
        // incomplete, because no end marker was seen.
        if (i > iSize)
            return false;
        // Only a start-of-scan segment is followed by entropy-coded data.
        bInScan = c == kStartOfScan;
    }
    return false;
}

bool pictureCheck::fileComplete(const QString &strPath, QString *pReason)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *pReason = file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *pReason = file.errorString();
        return false;
    }
    if (!jpegComplete(data)) {
        *pReason = truncatedText();
        return false;
    }
    return true;
}

QString pictureCheck::truncatedText()
{
    return QStringLiteral("the JPEG data ends before its end marker (a file cut short)");
}

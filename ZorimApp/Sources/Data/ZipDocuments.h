#pragma once

#include "ZorimAppExport.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

// The backup archive as the document the file exporter writes out: its location, and its
// bytes read at once when the exporter asks for them.
struct ZORIM_APP_EXPORT ZipDocuments
{
    struct ZORIM_APP_EXPORT Error : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    std::optional<QString> url;

    // Throws Error without a location or when the archive cannot be read there.
    QByteArray fileWrapper() const;
};

// A small reader of CSV text as a German spreadsheet writes and reads it: semicolons between
// fields, CRLF between records, a field in double quotes may hold semicolons, line breaks and
// doubled quotes. It reads strictly, so that the tests see every deviation from that form.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lab::testing {

using CsvRecord = std::vector<std::string>;

// The records of `text` (which must end with CRLF, and hold no bare CR or LF outside quotes);
// nothing when the text breaks the form.
inline std::optional<std::vector<CsvRecord>> readCsv(const std::string& text) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    std::size_t i = 0;
    bool atFieldStart = true;
    while (i < text.size()) {
        const char c = text[i];
        if (atFieldStart && c == '"') {
            // A quoted field ends at a quote that is not doubled.
            ++i;
            for (;;) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            atFieldStart = false;
            if (i < text.size() && text[i] != ';' && text[i] != '\r') return std::nullopt;
            continue;
        }
        if (c == ';') {
            record.push_back(field);
            field.clear();
            atFieldStart = true;
            ++i;
        } else if (c == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n') return std::nullopt;
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
            atFieldStart = true;
            i += 2;
        } else if (c == '\n' || c == '"') {
            return std::nullopt; // a bare line feed, or a quote inside an unquoted field
        } else {
            field += c;
            atFieldStart = false;
            ++i;
        }
    }
    if (!record.empty() || !field.empty() || !atFieldStart)
        return std::nullopt; // no CRLF at the end
    return records;
}

} // namespace lab::testing

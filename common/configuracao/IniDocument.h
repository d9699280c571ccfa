#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace dolvero {

// The lines of one INI file, kept as they were read so that a change to one key
// leaves every other line (comments, blank lines, other sections, key order)
// untouched. Section and key names compare case-insensitively; names and values
// are trimmed when read. Only the first section of a name counts.
class IniDocument
{
public:
    static IniDocument parse(const QString &text);

    // Every line followed by CR LF.
    QString toText() const;

    bool hasSection(const QString &section) const;
    std::optional<QString> value(const QString &section, const QString &key) const;

    // Replaces the value of an existing key (keeping the spelling of its name),
    // or adds the key after the last key of its section, or adds the section at
    // the end of the file.
    void setValue(const QString &section, const QString &key, const QString &value);

    // Both return whether anything was removed.
    bool removeKey(const QString &section, const QString &key);
    bool removeSection(const QString &section);

private:
    enum class Kind { Other, Comment, Section, Key };

    struct Line
    {
        QString text;
        Kind kind = Kind::Other;
        QString name;  // section or key name, trimmed
        QString value; // key value, trimmed
    };

    static Line parseLine(const QString &text);
    static Line keyLine(const QString &key, const QString &value);

    // [header, end) of the first section of that name.
    std::optional<std::pair<std::size_t, std::size_t>> sectionRange(const QString &section) const;
    std::optional<std::size_t> keyIndex(const QString &section, const QString &key) const;

    std::vector<Line> lines_;
};

} // namespace dolvero

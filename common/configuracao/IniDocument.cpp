/*
 * Splits INI text into classified lines and edits them in place, so that lines left alone come
 * back as they were read. Parsing notes the kind, name and value of a line beside its raw text;
 * lookups use the notes, and toText() joins the raw texts. A lookup finds the section's range of
 * lines first and then the key's index within it; an index holds only until lines_ next grows or
 * shrinks.
 */
#include "common/configuracao/IniDocument.h"

#include "common/texto/Latin1.h"

#include <QStringList>

namespace dolvero {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniDocument::Line IniDocument::parseLine(const QString &text)
{
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u';')) {
        line.kind = Kind::Comment;
    } else if (trimmed.startsWith(u'[')) {
        line.kind = Kind::Section;
        const qsizetype close = trimmed.indexOf(u']');
        // An unclosed header takes the rest of the line as its name; text after the bracket is
        // left out: "[Caixa] x" has close = 6 and gives "Caixa".
        line.name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
    } else if (const qsizetype equals = trimmed.indexOf(u'='); equals >= 0) {
        // The first "=" divides, so "a = b=c" gives the name "a" and the value "b=c".
        line.kind = Kind::Key;
        line.name = trimmed.left(equals).trimmed();
        line.value = trimmed.mid(equals + 1).trimmed();
    }
    return line;
}

IniDocument::Line IniDocument::keyLine(const QString &key, const QString &value)
{
    return Line{key + u'=' + value, Kind::Key, key, value.trimmed()};
}

IniDocument IniDocument::parse(const QString &text)
{
    IniDocument document;
    for (const QString &line : splitLines(text))
        document.lines_.push_back(parseLine(line));
    return document;
}

QString IniDocument::toText() const
{
    QString text;
    for (const Line &line : lines_)
        text += line.text + QStringLiteral("\r\n");
    return text;
}

std::optional<std::pair<std::size_t, std::size_t>>
IniDocument::sectionRange(const QString &section) const
{
    for (std::size_t header = 0; header < lines_.size(); ++header) {
        if (lines_[header].kind != Kind::Section || !sameName(lines_[header].name, section))
            continue;
        std::size_t end = header + 1;
        while (end < lines_.size() && lines_[end].kind != Kind::Section)
            ++end;
        return std::make_pair(header, end);
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::keyIndex(const QString &section, const QString &key) const
{
    const auto range = sectionRange(section);
    if (!range)
        return std::nullopt;
    for (std::size_t i = range->first + 1; i < range->second; ++i) {
        if (lines_[i].kind == Kind::Key && sameName(lines_[i].name, key))
            return i;
    }
    return std::nullopt;
}

bool IniDocument::hasSection(const QString &section) const
{
    return sectionRange(section).has_value();
}

std::optional<QString> IniDocument::value(const QString &section, const QString &key) const
{
    if (const auto index = keyIndex(section, key))
        return lines_[*index].value;
    return std::nullopt;
}

void IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    if (const auto index = keyIndex(section, key)) {
        lines_[*index] = keyLine(lines_[*index].name, value);
        return;
    }
    if (const auto range = sectionRange(section)) {
        // Starting at the header puts the first key of a section without keys right below it. With
        // the header at 3, keys at 4 and 5 and a blank line at 6, the new key goes in at 6, before
        // the blank.
        std::size_t after = range->first;
        for (std::size_t i = range->first + 1; i < range->second; ++i) {
            if (lines_[i].kind == Kind::Key)
                after = i;
        }
        lines_.insert(lines_.begin() + std::ptrdiff_t(after + 1), keyLine(key, value));
        return;
    }
    lines_.push_back(Line{u'[' + section + u']', Kind::Section, section, {}});
    lines_.push_back(keyLine(key, value));
}

bool IniDocument::removeKey(const QString &section, const QString &key)
{
    bool removed = false;
    // A key may stand twice in the section; removing only the first would make the second the
    // value that is read.
    while (const auto index = keyIndex(section, key)) {
        lines_.erase(lines_.begin() + std::ptrdiff_t(*index));
        removed = true;
    }
    return removed;
}

bool IniDocument::removeSection(const QString &section)
{
    const auto range = sectionRange(section);
    if (!range)
        return false;
    // Comments and blank lines up to the next header go too, and a later section of the same name
    // becomes the one that counts.
    lines_.erase(lines_.begin() + std::ptrdiff_t(range->first),
                 lines_.begin() + std::ptrdiff_t(range->second));
    return true;
}

} // namespace dolvero

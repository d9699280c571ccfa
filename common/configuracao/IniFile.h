#pragma once

#include "common/dinheiro/Money.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dolvero {

class IniDocument;

// One INI file on disk: single-byte Latin-1 text with CR LF line ends. Every
// call opens, reads or rewrites, and closes the file, so a value written by one
// object is on disk before any other object (or program) reads it. A write goes
// to a temporary file in the same folder, is flushed to disk and renamed over
// the original (gravaArquivoInteiro): the file is never left half written.
//
// Section and key names are case-insensitive; values are trimmed. A missing
// file reads as empty (every read gives its default); writing creates it, in a
// folder that must exist. Reads never fail: an unreadable file or a value that
// does not parse gives the default. Writes raise IniFileError.
//
// snapshot() reads the file once and answers every later read from memory, for
// callers that want several keys as they stood at one moment.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return path_; }

    // A read-only copy of the file as it is now (as read, so an unreadable file
    // is empty): its reads never touch the disk again and its writes raise
    // IniFileError. Copies of a snapshot share its contents.
    IniFile snapshot() const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    // Several keys of one section in one rewrite of the file, in the order
    // given (keys that are new are added in that order). Nothing is written
    // when any name or value is refused.
    void writeStrings(const QString &section, const std::vector<std::pair<QString, QString>> &values);

    // Written as 1/0; any integer other than 0 reads as true.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    void writeBool(const QString &section, const QString &key, bool value);

    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    void writeInteger(const QString &section, const QString &key, int value);

    // Decimal comma ("12,5"); a single decimal point is read as well (see
    // decimalText in the source for the exact rule).
    Money readMoney(const QString &section, const QString &key, Money defaultValue) const;
    void writeMoney(const QString &section, const QString &key, Money value);
    Quantity readQuantity(const QString &section, const QString &key, Quantity defaultValue) const;

    // "DD/MM/YYYY". A null date is written as an empty value, which reads back
    // as the default.
    QDate readDate(const QString &section, const QString &key, const QDate &defaultValue) const;
    void writeDate(const QString &section, const QString &key, const QDate &value);

    // The text each typed writer puts in the file: 1/0, the decimal number,
    // the amount with a decimal comma, DD/MM/YYYY (empty for a null date).
    static QString valueText(bool value);
    static QString valueText(int value);
    static QString valueText(Money value);
    static QString valueText(const QDate &value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;

    // Neither creates the file when there is nothing to remove.
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

private:
    // What load() does with a file that exists but cannot be read: a reader
    // takes it as empty; a writer must not replace it with one holding only its
    // own change.
    enum class OnReadFailure { Empty, Throw };

    IniDocument load(OnReadFailure onFailure) const;
    std::optional<QString> value(const QString &section, const QString &key) const;
    void save(const IniDocument &document) const;
    void checkNotSnapshot() const;
    void checkWritable(const QString &text) const;
    void checkSection(const QString &section) const;
    void checkKey(const QString &key) const;

    QString path_;
    std::shared_ptr<const IniDocument> snapshot_; // set on a snapshot only
};

} // namespace dolvero

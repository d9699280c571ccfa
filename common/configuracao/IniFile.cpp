/*
 * Reads and writes typed settings in an INI file by turning them into text and passing that text
 * through an IniDocument. A read loads the document afresh, or uses the one held by a snapshot,
 * and falls back to the default. A write checks names and values first, then loads the file,
 * changes the document and saves it whole; the load comes right before the change so that what
 * others wrote meanwhile is kept. Failures while writing raise IniFileError.
 */
#include "common/configuracao/IniFile.h"

#include "common/configuracao/GravaArquivo.h"
#include "common/configuracao/IniDocument.h"
#include "common/configuracao/IniFileError.h"
#include "common/texto/Latin1.h"

#include <QFile>

#include <algorithm>

namespace dolvero {

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");
// Reading takes a day or month of one digit, as in 5/3, besides the two digits that DateFormat
// writes.
const QString DateReadFormat = QStringLiteral("d/M/yyyy");

// The text of a decimal value as Money/Quantity::parse take it. The programs
// write the decimal comma and never group thousands here; a file edited by hand
// may have a decimal point instead. So a single point with no comma is the
// decimal point ("12.5" and "1.500" are 12,5 and 1,5); with a comma, or with
// more than one point, points group thousands as on the screen ("1.234,5").
QString decimalText(const QString &value)
{
    QString text = value;
    if (!text.contains(u',') && text.count(u'.') == 1)
        text.replace(u'.', u',');
    return text;
}

} // namespace

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
}

IniFile IniFile::snapshot() const
{
    IniFile copy(path_);
    // A snapshot of a snapshot shares the same document and shows the earlier moment, not the file
    // as it is now.
    copy.snapshot_ = snapshot_ ? snapshot_ : std::make_shared<const IniDocument>(load(OnReadFailure::Empty));
    return copy;
}

IniDocument IniFile::load(OnReadFailure onFailure) const
{
    QString error;
    if (const std::optional<QString> text = readLatin1File(path_, &error))
        return IniDocument::parse(*text);
    // Rewriting a file that could not be read would lose everything else in it.
    if (onFailure == OnReadFailure::Throw && QFile::exists(path_))
        throw IniFileError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path_, error));
    // A missing file gets here in both modes, so a writer starts from an empty document and save()
    // creates the file.
    return IniDocument{};
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    if (snapshot_)
        return snapshot_->value(section, key);
    return load(OnReadFailure::Empty).value(section, key);
}

void IniFile::save(const IniDocument &document) const
{
    // Every name and value is checked before it gets into the document; should
    // a character slip through, the file is left as it was rather than written
    // with "?" in its place.
    const std::optional<QByteArray> bytes = encodeLatin1(document.toText());
    if (!bytes)
        throw IniFileError(
            QStringLiteral("O arquivo %1 não foi gravado: o texto contém um caractere que não pode ser gravado nele.")
                .arg(path_));
    QString error;
    if (!gravaArquivoInteiro(path_, *bytes, &error))
        throw IniFileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path_, error));
}

void IniFile::checkNotSnapshot() const
{
    if (snapshot_)
        throw IniFileError(
            QStringLiteral("A cópia em memória do arquivo %1 é só para leitura e não pode ser gravada.").arg(path_));
}

void IniFile::checkWritable(const QString &text) const
{
    if (!encodeLatin1(text)) {
        // The search by character runs only once the whole text was refused, to name the first
        // offending character in the message.
        const auto refused = std::find_if(text.cbegin(), text.cend(),
                                          [](const QChar &c) { return !encodeLatin1(QStringView(&c, 1)); });
        throw IniFileError(
            QStringLiteral("O texto \"%1\" contém o caractere \"%2\", que não pode ser gravado no arquivo %3.")
                .arg(text, QString(*refused), path_));
    }
    // A line break inside a value would be read back as a new line of the file: "a", a break and
    // "[X]" would start a section X. Tab is the one control character below 0x20 let through.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t')
            throw IniFileError(
                QStringLiteral("O texto \"%1\" contém uma quebra de linha ou outro caractere de controle, que não pode ser gravado no arquivo %2.")
                    .arg(text, path_));
    }
}

void IniFile::checkSection(const QString &section) const
{
    checkWritable(section);
    // The name ends at the first "]" when it is read, so "a]b" would come back as "a" and never be
    // found again.
    if (section.trimmed().isEmpty() || section.contains(u']'))
        throw IniFileError(QStringLiteral("Nome de seção inválido: \"%1\".").arg(section));
}

void IniFile::checkKey(const QString &key) const
{
    checkWritable(key);
    const QString trimmed = key.trimmed();
    // Each of these would be read back as something else: "a=b" as the key "a", a leading "[" as a
    // section header, a leading ";" as a comment.
    if (trimmed.isEmpty() || key.contains(u'=') || trimmed.startsWith(u'[') || trimmed.startsWith(u';'))
        throw IniFileError(QStringLiteral("Nome de chave inválido: \"%1\".").arg(key));
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    // The default stands in for an absent key only: "Nome=" gives an empty text. The typed readers
    // pass an empty default and use their own when the text does not parse.
    return value(section, key).value_or(defaultValue);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    checkNotSnapshot();
    checkSection(section);
    checkKey(key);
    checkWritable(value);
    IniDocument document = load(OnReadFailure::Throw);
    document.setValue(section, key, value);
    save(document);
}

void IniFile::writeStrings(const QString &section, const std::vector<std::pair<QString, QString>> &values)
{
    checkNotSnapshot();
    checkSection(section);
    // The pairs are all checked before the file is loaded, so one bad pair stops the whole write.
    // When a key comes twice in the list, the last value stays.
    for (const auto &[key, value] : values) {
        checkKey(key);
        checkWritable(value);
    }
    IniDocument document = load(OnReadFailure::Throw);
    for (const auto &[key, value] : values)
        document.setValue(section, key, value);
    save(document);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Text that is not an integer, such as "true", gives the default, while "2" reads as true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, valueText(value));
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // Base 10 is fixed, so "010" is 10. Empty text, "12x" or a number too large for int leaves ok
    // false and gives the default.
    const int value = readString(section, key, QString()).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, valueText(value));
}

Money IniFile::readMoney(const QString &section, const QString &key, Money defaultValue) const
{
    return Money::parse(decimalText(readString(section, key, QString()))).value_or(defaultValue);
}

void IniFile::writeMoney(const QString &section, const QString &key, Money value)
{
    writeString(section, key, valueText(value));
}

Quantity IniFile::readQuantity(const QString &section, const QString &key, Quantity defaultValue) const
{
    return Quantity::parse(decimalText(readString(section, key, QString()))).value_or(defaultValue);
}

QDate IniFile::readDate(const QString &section, const QString &key, const QDate &defaultValue) const
{
    const QDate date = QDate::fromString(readString(section, key, QString()), DateReadFormat);
    return date.isValid() ? date : defaultValue;
}

void IniFile::writeDate(const QString &section, const QString &key, const QDate &value)
{
    writeString(section, key, valueText(value));
}

QString IniFile::valueText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString IniFile::valueText(int value)
{
    return QString::number(value);
}

QString IniFile::valueText(Money value)
{
    return value.toPlainText();
}

QString IniFile::valueText(const QDate &value)
{
    return value.isValid() ? value.toString(DateFormat) : QString();
}

bool IniFile::sectionExists(const QString &section) const
{
    if (snapshot_)
        return snapshot_->hasSection(section);
    return load(OnReadFailure::Empty).hasSection(section);
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    // A key with an empty value exists too.
    return value(section, key).has_value();
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    checkNotSnapshot();
    // The names are not checked, as they only serve to search and are not written. A file that
    // exists but cannot be read raises the error even when the key may not be in it.
    IniDocument document = load(OnReadFailure::Throw);
    if (document.removeKey(section, key))
        save(document);
}

void IniFile::eraseSection(const QString &section)
{
    checkNotSnapshot();
    IniDocument document = load(OnReadFailure::Throw);
    // The file is rewritten only when something was removed, so erasing an absent section leaves
    // it untouched.
    if (document.removeSection(section))
        save(document);
}

} // namespace dolvero

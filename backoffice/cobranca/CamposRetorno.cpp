/*
 * Turns the raw bytes of a return file into lines, and cuts and checks fixed-width fields in them.
 * A reader splits with linhasDe, tests the length with exigeTamanho, then takes values through
 * numero, centavos or data, which cut the field with bruto. Their failures all leave through
 * recusa, so an error carries its line number and field name.
 */
#include "backoffice/cobranca/CamposRetorno.h"

#include "common/texto/Latin1.h"

#include <algorithm>

namespace dolvero::retaguarda::retorno {

std::vector<QByteArray> linhasDe(const QByteArray &conteudo)
{
    // Latin-1 maps each byte to one character and back, so field positions stay byte positions
    // whatever accents the file holds.
    std::vector<QByteArray> linhas;
    for (const QString &linha : splitLines(QString::fromLatin1(conteudo)))
        linhas.push_back(linha.toLatin1()); // one byte a character, both ways
    return linhas;
}

bool emBranco(const QByteArray &linha)
{
    // An empty line counts as blank too. Without the cast, where char is signed, an accented
    // letter (0xE9 is -23) would pass for a blank.
    return std::all_of(linha.begin(), linha.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

QString descricao(const Campo &campo)
{
    return QStringLiteral("%1 (posições %2 a %3)")
        .arg(QString::fromUtf8(campo.nome))
        .arg(campo.inicio)
        .arg(campo.inicio + campo.largura - 1);
}

QByteArray bruto(const QByteArray &linha, const Campo &campo)
{
    // Positions count from 1 and mid from 0. A line that ends inside the field gives a shorter
    // text, not an error.
    return linha.mid(campo.inicio - 1, campo.largura);
}

void recusa(int numero, const QString &campo, const QString &texto)
{
    // The text goes in last, so a "%1" quoted from the file is not taken for a placeholder.
    throw ErroArquivoRetorno(numero, campo, QStringLiteral("Linha %1 do arquivo de retorno: %2!!!").arg(numero).arg(texto));
}

void exigeTamanho(const QByteArray &linha, int numero, int ate)
{
    if (linha.size() < ate)
        recusa(numero, QStringLiteral("tamanho"),
               QStringLiteral("a linha tem %1 caracteres e deveria ter pelo menos %2").arg(linha.size()).arg(ate));
}

std::int64_t numero(const QByteArray &linha, int numeroLinha, const Campo &campo)
{
    const QByteArray texto = bruto(linha, campo);
    // all_of is true for an empty text, hence the separate test. Signs and blanks are refused as
    // well.
    const bool digitos = !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Eighteen digits always fit in 64 bits; nineteen may not, the maximum being
    // 9223372036854775807.
    if (!digitos || texto.size() > 18)
        recusa(numeroLinha, QString::fromUtf8(campo.nome),
               QStringLiteral("o campo %1 não é um número: \"%2\"").arg(descricao(campo), QString::fromLatin1(texto)));
    return texto.toLongLong();
}

Money centavos(const QByteArray &linha, int numeroLinha, const Campo &campo)
{
    // "0000012345" is 12345 cents, thus 123.45.
    return Money::fromScaled(numero(linha, numeroLinha, campo), 2, Rounding::HalfEven); // exact: cents
}

std::optional<QDate> dataOpcional(const QByteArray &linha, const Campo &campo, const QString &formato)
{
    const QByteArray texto = bruto(linha, campo);
    if (texto.size() != 8 || !std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Eight digits may still name no day: "31022024" as ddMMyyyy is refused by isValid, and so is
    // "00000000".
    const QDate d = QDate::fromString(QString::fromLatin1(texto), formato);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QDate data(const QByteArray &linha, int numeroLinha, const Campo &campo, const QString &formato)
{
    if (const std::optional<QDate> d = dataOpcional(linha, campo, formato))
        return *d;
    // recusa never returns, so the function needs no value here.
    recusa(numeroLinha, QString::fromUtf8(campo.nome),
           QStringLiteral("o campo %1 não é uma data válida: \"%2\"")
               .arg(descricao(campo), QString::fromLatin1(bruto(linha, campo))));
}

} // namespace dolvero::retaguarda::retorno

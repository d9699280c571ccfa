#pragma once

#include "backoffice/cobranca/ErrosCobranca.h"
#include "common/dinheiro/Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What the readers of the bank return files share: the file's lines and the
// checked reading of their fields. Positions count from 1.
namespace dolvero::retaguarda::retorno {

// The lines of the file without their ends (LF or CR LF); the end of the last
// line starts no empty one.
std::vector<QByteArray> linhasDe(const QByteArray &conteudo);

// A line of nothing but blanks and control characters.
bool emBranco(const QByteArray &linha);

// A field: its name in messages, first position and width.
struct Campo
{
    const char *nome;
    int inicio;
    int largura;
};

// "Valor pago (posições 83 a 92)".
QString descricao(const Campo &campo);

// The field's characters, as they stand (the line holds them: see exigeTamanho).
QByteArray bruto(const QByteArray &linha, const Campo &campo);

// Raises ErroArquivoRetorno unless the line reaches position `ate`.
void exigeTamanho(const QByteArray &linha, int numero, int ate);

// The field's digits as a number (every position a digit); raises naming the field otherwise.
std::int64_t numero(const QByteArray &linha, int numero, const Campo &campo);

// An amount in cents (every position a digit).
Money centavos(const QByteArray &linha, int numero, const Campo &campo);

// A date in the field's format ("ddMMyyyy" or "yyyyMMdd"): nothing when it is not a date.
std::optional<QDate> dataOpcional(const QByteArray &linha, const Campo &campo, const QString &formato);

// A date that must be one; raises naming the field otherwise.
QDate data(const QByteArray &linha, int numero, const Campo &campo, const QString &formato);

// Raises ErroArquivoRetorno with "Linha N do arquivo de retorno: <texto>!!!".
[[noreturn]] void recusa(int numero, const QString &campo, const QString &texto);

} // namespace dolvero::retaguarda::retorno

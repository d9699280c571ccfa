#pragma once

#include <QString>

#include <optional>

namespace dolvero::retaguarda {

// The rules both invoice forms (registration and maintenance) apply to an
// invoice's model, series, subseries and number.

// The refusal of the series and subseries for the model, nothing when they
// pass: model 01, 04 and 55 take a blank or numeric series, model 02 a
// blank series or "D" (upper case), and every model a blank or numeric
// subseries. The messages are those of the forms ("Série inválida para
// MODELO 01!!! ...").
std::optional<QString> recusaSerie(const QString &modelo, const QString &serie, const QString &subserie);

// The invoice's number typed: an integer (blanks around it allowed), nothing
// otherwise. The duplicate checks compare it as an integer, so "00123" is
// invoice 123.
std::optional<int> numeroNota(const QString &texto);

// The messages of the checks of the number and of the party's document.
inline const QString NumeroObrigatorio = QStringLiteral("É obrigatório o preenchimento do número da nota!!!");
inline const QString NumeroInvalido = QStringLiteral("Número da Nota inválido!!!");
inline const QString CnpjDaEmpresa =
    QStringLiteral("Você está usando o CNPJ da própria empresa nesta nota!!! Deseja prosseguir???");
inline const QString CnpjInvalido = QStringLiteral("CNPJ inválido!!!");
inline const QString CpfInvalido = QStringLiteral("CPF inválido!!!");
inline const QString CpfCnpjInvalido = QStringLiteral("CPF/CNPJ inválido!!!");
inline const QString UfInvalida = QStringLiteral("Estado(UF) inválido!!!");
inline const QString InscricaoInvalida = QStringLiteral("Insc.Estadual inválida!!!");
inline const QString DataEntradaAnterior =
    QStringLiteral("A Data de Ent./Saída deve ser igual ou posterior à Data de Emissão da Nota!!!");
inline const QString ValorNotaNegativo = QStringLiteral("O valor da nota não pode ser negativo!!!");

// The party's document: its characters as ExtraiDocumento keeps them; 14 a
// CNPJ (alphanumeric ones too), 11 a CPF.
enum class TipoDocumento { Cnpj, Cpf, Outro };
TipoDocumento tipoDocumento(const QString &documento);

// The refusal of the document for the count of its characters, checked
// through the Sintegra library (Verifica_CNPJ, Verifica_CPF) on the text as
// shown; nothing when it passes.
std::optional<QString> recusaDocumento(const QString &documento);

// "A nota fiscal n° " + number + " do CPF/CNPJ n° " + document + " já foi cadastrada!!!"
QString notaJaCadastrada(const QString &numero, const QString &documento);

} // namespace dolvero::retaguarda

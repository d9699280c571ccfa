/*
 * Turns the values of one Sintegra record into a 126-character line and keeps the counts that the
 * closing type 90 needs. registro() finds the layout in a static table, has campo() check and
 * format each value by its kind, joins the pieces and checks the total width. Inside, a refused
 * field is a thrown Recusado; callers receive it as text starting with '-' and a code. The counts
 * and the company's identification sit in one shared object, so files are built one at a time:
 * inicia() first, then the records, type 10 among them, then registro90().
 */
#include "backoffice/sintegra/RegistrosSintegra.h"

#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"
#include "common/texto/TextLayout.h"

#include <QDate>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace dolvero::sintegra {

namespace {

constexpr int LarguraLinha = 126;

// How a field takes its value.
enum class Tipo {
    Texto,      // left-aligned, blank-filled, cut
    Documento,  // a CNPJ or CPF, with or without its punctuation: its digits, zeros on the left
    Digitos,    // a number typed with punctuation (telephone, CEP): its digits, zeros on the left
    Inteiro,    // a counter, an item or invoice number: digits only
    Valor,      // money, a rate: two implied decimals
    Quantidade, // three implied decimals
    Data,       // DD/MM/YYYY or DDMMYYYY, written AAAAMMDD
    MesAno,     // MM/YYYY or MMYYYY, written MMAAAA
};

// One column of a record. The name goes into the refusal messages, and registro() also compares it
// to find the product code, so renaming a field can change behaviour.
struct Campo {
    const char *nome;
    Tipo tipo;
    int largura;
    // A blank value is refused when this is set. The table sets it on all date and month fields,
    // because data() and mesAno() would refuse an empty text anyway.
    bool obrigatorio = false;
};

// One record type. The length of the type, the field widths and the closing blanks must add up to
// LarguraLinha: for 60M, 3 + 86 + 37 = 126.
struct Leiaute {
    const char *exportacao; // the export without "Registro"
    // Can be shorter than the export's name: "88SME_MG" and "88SME_MS" both start their lines with
    // "88SME" but have different fields.
    const char *registro;   // the type as the line starts and the messages name it
    std::vector<Campo> campos;
    int brancos = 0;        // closing blanks
};

constexpr bool Obrig = true;

// The order of the fields is both their order on the line and the order in which callers must pass
// the values, since registro() matches them by position. The table is built on the first call and
// stays in place, so pointers into it remain valid.
const std::vector<Leiaute> &leiautes()
{
    static const std::vector<Leiaute> todos{
        {"10", "10",
         {{"CNPJ", Tipo::Documento, 14},
          {"Inscrição Estadual", Tipo::Texto, 14},
          {"Razão Social", Tipo::Texto, 35},
          {"Município", Tipo::Texto, 30},
          {"UF", Tipo::Texto, 2},
          {"Fax", Tipo::Digitos, 10},
          {"Data Inicial", Tipo::Data, 8, Obrig},
          {"Data Final", Tipo::Data, 8, Obrig},
          {"Código do Convênio", Tipo::Texto, 1},
          {"Natureza das Operações", Tipo::Texto, 1},
          {"Finalidade", Tipo::Texto, 1}}},
        {"11", "11",
         {{"Logradouro", Tipo::Texto, 34},
          {"Número", Tipo::Digitos, 5},
          {"Complemento", Tipo::Texto, 22},
          {"Bairro", Tipo::Texto, 15},
          {"CEP", Tipo::Digitos, 8},
          {"Contato", Tipo::Texto, 28},
          {"Telefone", Tipo::Digitos, 12}}},
        {"50", "50",
         {{"CNPJ/CPF", Tipo::Documento, 14},
          {"Inscrição Estadual", Tipo::Texto, 14},
          {"Data", Tipo::Data, 8, Obrig},
          {"UF", Tipo::Texto, 2},
          {"Modelo", Tipo::Inteiro, 2, Obrig},
          {"Série", Tipo::Texto, 3},
          {"Número", Tipo::Inteiro, 6, Obrig},
          {"CFOP", Tipo::Inteiro, 4, Obrig},
          {"Emitente", Tipo::Texto, 1},
          {"Valor Total", Tipo::Valor, 13},
          {"Base de Cálculo do ICMS", Tipo::Valor, 13},
          {"Valor do ICMS", Tipo::Valor, 13},
          {"Isenta ou Não Tributada", Tipo::Valor, 13},
          {"Outras", Tipo::Valor, 13},
          {"Alíquota", Tipo::Valor, 4},
          {"Situação", Tipo::Texto, 1}}},
        {"53", "53",
         {{"CNPJ/CPF", Tipo::Documento, 14},
          {"Inscrição Estadual", Tipo::Texto, 14},
          {"Data", Tipo::Data, 8, Obrig},
          {"UF", Tipo::Texto, 2},
          {"Modelo", Tipo::Inteiro, 2, Obrig},
          {"Série", Tipo::Texto, 3},
          {"Número", Tipo::Inteiro, 6, Obrig},
          {"CFOP", Tipo::Inteiro, 4, Obrig},
          {"Emitente", Tipo::Texto, 1},
          {"Base de Cálculo do ICMS ST", Tipo::Valor, 13},
          {"ICMS Retido", Tipo::Valor, 13},
          {"Despesas Acessórias", Tipo::Valor, 13},
          {"Situação", Tipo::Texto, 1},
          {"Código da Antecipação", Tipo::Texto, 1}},
         29},
        {"54", "54",
         {{"CNPJ/CPF", Tipo::Documento, 14},
          {"Modelo", Tipo::Inteiro, 2, Obrig},
          {"Série", Tipo::Texto, 3},
          {"Número", Tipo::Inteiro, 6, Obrig},
          {"CFOP", Tipo::Inteiro, 4, Obrig},
          {"CST", Tipo::Texto, 3},
          {"Número do Item", Tipo::Inteiro, 3},
          {"Código do Produto", Tipo::Texto, 14, Obrig},
          {"Quantidade", Tipo::Quantidade, 11},
          {"Valor do Produto", Tipo::Valor, 12},
          {"Desconto ou Despesa Acessória", Tipo::Valor, 12},
          {"Base de Cálculo do ICMS", Tipo::Valor, 12},
          {"Base de Cálculo do ICMS ST", Tipo::Valor, 12},
          {"Valor do IPI", Tipo::Valor, 12},
          {"Alíquota", Tipo::Valor, 4}}},
        {"60M", "60M",
         {{"Data", Tipo::Data, 8, Obrig},
          {"Número de Série", Tipo::Texto, 20},
          {"Número de Ordem", Tipo::Inteiro, 3},
          {"Modelo", Tipo::Texto, 2, Obrig},
          {"COO Inicial", Tipo::Inteiro, 6},
          {"COO Final", Tipo::Inteiro, 6},
          {"Contador de Redução Z", Tipo::Inteiro, 6},
          {"Contador de Reinício", Tipo::Inteiro, 3},
          {"Venda Bruta", Tipo::Valor, 16},
          {"Totalizador Geral", Tipo::Valor, 16}},
         37},
        {"60A", "60A",
         {{"Data", Tipo::Data, 8, Obrig},
          {"Número de Série", Tipo::Texto, 20},
          {"Situação Tributária ou Alíquota", Tipo::Texto, 4},
          {"Valor Acumulado", Tipo::Valor, 12}},
         79},
        {"60D", "60D",
         {{"Data", Tipo::Data, 8, Obrig},
          {"Número de Série", Tipo::Texto, 20},
          {"Código do Produto", Tipo::Texto, 14, Obrig},
          {"Quantidade", Tipo::Quantidade, 13},
          {"Valor", Tipo::Valor, 16},
          {"Base de Cálculo do ICMS", Tipo::Valor, 16},
          {"Situação Tributária ou Alíquota", Tipo::Texto, 4},
          {"Valor do ICMS", Tipo::Valor, 13}},
         19},
        {"60I", "60I",
         {{"Data", Tipo::Data, 8, Obrig},
          {"Número de Série", Tipo::Texto, 20},
          {"Modelo", Tipo::Texto, 2, Obrig},
          {"COO", Tipo::Inteiro, 6},
          {"Número do Item", Tipo::Inteiro, 3},
          {"Código do Produto", Tipo::Texto, 14, Obrig},
          {"Quantidade", Tipo::Quantidade, 13},
          {"Valor", Tipo::Valor, 13},
          {"Base de Cálculo do ICMS", Tipo::Valor, 12},
          {"Situação Tributária ou Alíquota", Tipo::Texto, 4},
          {"Valor do ICMS", Tipo::Valor, 12}},
         16},
        {"60R", "60R",
         {{"Mês/Ano", Tipo::MesAno, 6, Obrig},
          {"Código do Produto", Tipo::Texto, 14, Obrig},
          {"Quantidade", Tipo::Quantidade, 13},
          {"Valor", Tipo::Valor, 16},
          {"Base de Cálculo do ICMS", Tipo::Valor, 16},
          {"Situação Tributária ou Alíquota", Tipo::Texto, 4}},
         54},
        {"61", "61",
         {{"CNPJ", Tipo::Texto, 14},
          {"Inscrição Estadual", Tipo::Texto, 14},
          {"Data", Tipo::Data, 8, Obrig},
          {"Modelo", Tipo::Inteiro, 2, Obrig},
          {"Série", Tipo::Texto, 3},
          {"Subsérie", Tipo::Texto, 2},
          {"Número Inicial", Tipo::Inteiro, 6, Obrig},
          {"Número Final", Tipo::Inteiro, 6, Obrig},
          {"Valor Total", Tipo::Valor, 13},
          {"Base de Cálculo do ICMS", Tipo::Valor, 13},
          {"Valor do ICMS", Tipo::Valor, 12},
          {"Isenta ou Não Tributada", Tipo::Valor, 13},
          {"Outras", Tipo::Valor, 13},
          {"Alíquota", Tipo::Valor, 4},
          {"Brancos", Tipo::Texto, 1}}},
        {"61R", "61R",
         {{"Mês/Ano", Tipo::MesAno, 6, Obrig},
          {"Código do Produto", Tipo::Texto, 14, Obrig},
          {"Quantidade", Tipo::Quantidade, 13},
          {"Valor Bruto", Tipo::Valor, 16},
          {"Base de Cálculo do ICMS", Tipo::Valor, 16},
          {"Alíquota", Tipo::Valor, 4}},
         54},
        {"74", "74",
         {{"Data do Inventário", Tipo::Data, 8, Obrig},
          {"Código do Produto", Tipo::Texto, 14, Obrig},
          {"Quantidade", Tipo::Quantidade, 13},
          {"Valor do Produto", Tipo::Valor, 13},
          {"Código de Posse", Tipo::Texto, 1},
          {"CNPJ do Possuidor", Tipo::Documento, 14},
          {"Inscrição Estadual do Possuidor", Tipo::Texto, 14},
          {"UF do Possuidor", Tipo::Texto, 2}},
         45},
        {"75", "75",
         {{"Data Inicial", Tipo::Data, 8, Obrig},
          {"Data Final", Tipo::Data, 8, Obrig},
          {"Código do Produto", Tipo::Texto, 14, Obrig},
          {"NCM", Tipo::Texto, 8},
          {"Descrição", Tipo::Texto, 53},
          {"Unidade", Tipo::Texto, 6},
          {"Alíquota do IPI", Tipo::Valor, 5},
          {"Alíquota do ICMS", Tipo::Valor, 4},
          {"Redução da Base de Cálculo", Tipo::Valor, 5},
          {"Base de Cálculo do ICMS ST", Tipo::Valor, 13}}},
        // MG, Anexo VII of RICMS/MG.
        {"88SME_MG", "88SME", {{"CNPJ", Tipo::Documento, 14}, {"Mensagem", Tipo::Texto, 34}}, 73},
        {"88SMS_MG", "88SMS", {{"CNPJ", Tipo::Documento, 14}, {"Mensagem", Tipo::Texto, 34}}, 73},
        // MS, Subanexo I of Anexo XVIII of RICMS/MS: the registration after
        // the CNPJ (the README names the widths and what is left to check).
        {"88SME_MS", "88SME",
         {{"CNPJ", Tipo::Documento, 14}, {"Inscrição Estadual", Tipo::Texto, 14}, {"Mensagem", Tipo::Texto, 34}},
         59},
        {"88SMS_MS", "88SMS",
         {{"CNPJ", Tipo::Documento, 14}, {"Inscrição Estadual", Tipo::Texto, 14}, {"Mensagem", Tipo::Texto, 34}},
         59},
    };
    return todos;
}

// What the file holds so far: the company of the type 10 and the lines of each type.
struct Contagem {
    bool registro10 = false;
    QString cnpj;        // laid out, 14 characters
    QString inscricao;   // laid out, 14 characters
    int linhas = 0;      // every line but the 90s
    std::map<QString, int> porTipo; // "50", "60", "61", ... (not 10, 11, 90)
};

// The single set of totals that inicia() clears, registro() updates and registro90() reads. It has
// no lock and outlives a file, so two files built at the same time would mix their counts.
Contagem &contagem()
{
    static Contagem c;
    return c;
}

// Carries a refusal from a field up to registro(). It does not derive from std::exception, so it
// passes through the handlers in numeroComDecimais() and needs its own catch in registro().
struct Recusado {
    Recusa codigo;
    QString mensagem;
};

QString nomeRegistro(const Leiaute &l)
{
    return QLatin1String(l.registro);
}

// Builds the message for the code and throws. Being noreturn, it lets callers use an optional
// right after the check that calls it.
[[noreturn]] void recusaCampo(Recusa codigo, const Leiaute &l, const Campo &c, const QString &valor)
{
    const QString registro = nomeRegistro(l);
    const QString campo = QString::fromUtf8(c.nome);
    QString mensagem;
    switch (codigo) {
    case Recusa::Obrigatorio:
        mensagem = QStringLiteral("Registro %1: o campo %2 está em branco!!!").arg(registro, campo);
        break;
    case Recusa::DataInvalida:
        // The texts go in through a single arg call, so a "%1" typed inside the refused value is
        // not taken for a place marker.
        mensagem = QStringLiteral("Registro %1: o campo %2 não tem uma data válida (%3)!!!").arg(registro, campo, valor);
        break;
    case Recusa::Negativo:
        mensagem = QStringLiteral("Registro %1: o campo %2 não aceita o valor negativo %3!!!").arg(registro, campo, valor);
        break;
    case Recusa::LargoDemais:
        mensagem = QStringLiteral("Registro %1: o valor %2 não cabe no campo %3 (%4 posições)!!!")
                       .arg(registro, valor, campo)
                       .arg(c.largura);
        break;
    case Recusa::CnpjAlfanumerico:
        mensagem = QStringLiteral("O leiaute do SINTEGRA não aceita o CNPJ alfanumérico %1 (registro %2)!!!")
                       .arg(valor, registro);
        break;
    // Serves Recusa::NaoNumerico, the other code the fields raise.
    default:
        mensagem = QStringLiteral("Registro %1: o campo %2 não tem um número (%3)!!!").arg(registro, campo, valor);
        break;
    }
    throw Recusado{codigo, mensagem};
}

// True for an empty text as well, so callers that need a value test for emptiness themselves. The
// comparison takes ASCII digits and no other Unicode ones.
bool somenteDigitos(QStringView texto)
{
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Accepts ASCII digits plus the characters listed in aceitos; an empty text passes.
bool somente(QStringView texto, QStringView aceitos)
{
    for (QChar c : texto) {
        if (!(c >= u'0' && c <= u'9') && !aceitos.contains(c))
            return false;
    }
    return true;
}

// Digits laid out in the field, or its refusal.
QString digitosNoCampo(const QString &digitos, const Leiaute &l, const Campo &c, const QString &valor)
{
    // The length counts zeros already on the left: "0000123" is refused by a 6-position field
    // although its number would fit. The message shows the value as received, with its
    // punctuation.
    if (digitos.size() > c.largura)
        recusaCampo(Recusa::LargoDemais, l, c, valor);
    return text::zeroFilledDigits(digitos, c.largura);
}

// Reads the day first, with or without slashes: "31/01/2024" and "31012024" give the same date.
// Other shapes, and days the calendar lacks such as 29/02/2023, give nothing.
std::optional<QDate> data(const QString &valor)
{
    static const auto digitosEm = [](const QString &t, std::initializer_list<int> posicoes) {
        for (int p : posicoes) {
            if (!t[p].isDigit())
                return false;
        }
        return true;
    };
    int dia = 0, mes = 0, ano = 0;
    // The size is tested before the characters are indexed; with the order reversed, a short text
    // would be read past its end.
    if (valor.size() == 10 && valor[2] == u'/' && valor[5] == u'/' && digitosEm(valor, {0, 1, 3, 4, 6, 7, 8, 9})) {
        dia = valor.mid(0, 2).toInt();
        mes = valor.mid(3, 2).toInt();
        ano = valor.mid(6, 4).toInt();
    } else if (valor.size() == 8 && somenteDigitos(valor)) {
        dia = valor.mid(0, 2).toInt();
        mes = valor.mid(2, 2).toInt();
        ano = valor.mid(4, 4).toInt();
    } else {
        return std::nullopt;
    }
    const QDate d(ano, mes, dia);
    if (!d.isValid() || ano < 1)
        return std::nullopt;
    return d;
}

// The month and year as MMAAAA, or nothing.
std::optional<QString> mesAno(const QString &valor)
{
    QString mes, ano;
    // The month needs two digits. "1/2024" has 6 characters, so it goes to the second branch,
    // where the month becomes "1/" and is refused.
    if (valor.size() == 7 && valor[2] == u'/') {
        mes = valor.left(2);
        ano = valor.mid(3);
    } else if (valor.size() == 6) {
        mes = valor.left(2);
        ano = valor.mid(2);
    }
    // The emptiness test catches texts of any other length, which leave both parts empty and would
    // pass somenteDigitos().
    if (mes.isEmpty() || !somenteDigitos(mes) || !somenteDigitos(ano) || mes.toInt() < 1 || mes.toInt() > 12
        || ano.toInt() < 1)
        return std::nullopt;
    return mes + ano;
}

// Money (two implied decimals) or a quantity (three), rounded half away from
// zero when the value brings more decimals than the field.
QString numeroComDecimais(const Leiaute &l, const Campo &c, const QString &valor)
{
    // The refusals thrown inside this block are not standard exceptions and leave it untouched.
    // The handlers below turn invalid_argument into a negative value and length_error into one too
    // wide for the field, so the field's name reaches the message.
    try {
        if (c.tipo == Tipo::Valor) {
            // An optional field left blank takes a default Money and is not parsed, so it is not
            // refused as non-numeric.
            const auto v = valor.isEmpty() ? std::optional<Money>(Money()) : Money::parse(valor);
            if (!v)
                recusaCampo(Recusa::NaoNumerico, l, c, valor);
            // With two decimals, 12.345 rounds to 12.35 and fills 13 positions as "0000000001235".
            // A rate of 18 in 4 positions is "1800"; a rate of 100 would need 5 digits and does
            // not fit.
            return text::zeroFilledUnits(*v, 2, c.largura, Rounding::HalfAwayFromZero);
        }
        const auto q = valor.isEmpty() ? std::optional<Quantity>(Quantity()) : Quantity::parse(valor);
        if (!q)
            recusaCampo(Recusa::NaoNumerico, l, c, valor);
        return text::zeroFilledUnits(*q, 3, c.largura, Rounding::HalfAwayFromZero);
    } catch (const std::invalid_argument &) {
        recusaCampo(Recusa::Negativo, l, c, valor);
    } catch (const std::length_error &) {
        recusaCampo(Recusa::LargoDemais, l, c, valor);
    }
}

// Lays out one value in exactly c.largura characters, or throws Recusado. Whether the field is
// mandatory comes as a parameter and not from c, because registro() waives it for some items.
QString campo(const Leiaute &l, const Campo &c, const QString &recebido, bool obrigatorio)
{
    // Trimming comes first, so a value made of blanks counts as empty and a mandatory field
    // refuses it.
    const QString valor = text::trimBlanks(recebido);
    if (valor.isEmpty() && obrigatorio)
        recusaCampo(Recusa::Obrigatorio, l, c, valor);
    switch (c.tipo) {
    case Tipo::Texto:
        return text::ajustaespaco(valor, c.largura);
    case Tipo::Documento: {
        // Capital letters are let through here so that a CNPJ containing them reaches the check
        // below and gets its own refusal, not the general "not a number" one.
        if (!somente(valor, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ./- "))
            recusaCampo(Recusa::NaoNumerico, l, c, valor);
        const QString documento = text::ExtraiDocumento(valor);
        if (!somenteDigitos(documento))
            recusaCampo(Recusa::CnpjAlfanumerico, l, c, valor);
        // The field has 14 positions, so the 11 digits of a CPF get three zeros on the left.
        return digitosNoCampo(documento, l, c, valor);
    }
    case Tipo::Digitos: {
        // An address without a number is written "S/N".
        if (valor.compare(u"S/N", Qt::CaseInsensitive) == 0 || valor.compare(u"SN", Qt::CaseInsensitive) == 0)
            return text::zeroFilledDigits(u"", c.largura);
        // Must come after the "S/N" test, since letters are refused here. A CEP typed "88010-000"
        // passes and is reduced to 88010000, which fills its 8 positions.
        if (!somente(valor, u"()-./ "))
            recusaCampo(Recusa::NaoNumerico, l, c, valor);
        return digitosNoCampo(text::ExtraiNumero(valor), l, c, valor);
    }
    case Tipo::Inteiro:
        // Separates a negative number from a text that is no number: "-5" is refused as negative,
        // while "-" alone or "-A" goes on to the next check and is refused as non-numeric.
        if (valor.startsWith(u'-') && valor.size() > 1 && somenteDigitos(QStringView(valor).sliced(1)))
            recusaCampo(Recusa::Negativo, l, c, valor);
        if (!somenteDigitos(valor))
            recusaCampo(Recusa::NaoNumerico, l, c, valor);
        return digitosNoCampo(valor, l, c, valor);
    case Tipo::Valor:
    case Tipo::Quantidade:
        return numeroComDecimais(l, c, valor);
    case Tipo::Data: {
        const auto d = data(valor);
        if (!d)
            recusaCampo(Recusa::DataInvalida, l, c, valor);
        // AAAAMMDD, without the calendar's formatting (a date in every line).
        char aaaammdd[9];
        // The buffer holds eight digits and the terminator. That is enough because data() takes
        // the year from four digits, so it cannot exceed 9999.
        std::snprintf(aaaammdd, sizeof aaaammdd, "%04d%02d%02d", d->year(), d->month(), d->day());
        return QString::fromLatin1(aaaammdd, 8);
    }
    case Tipo::MesAno: {
        const auto m = mesAno(valor);
        if (!m)
            recusaCampo(Recusa::DataInvalida, l, c, valor);
        return *m;
    }
    }
    // Not reached for the kinds listed in Tipo, as their cases return or throw. A new kind without
    // a case would end here with an empty text, which registro() then reports as a wrong line
    // width.
    return QString();
}

// Compares the whole export name, so "60M" and "60A" are separate layouts and "60" alone finds
// none. The caller must handle the null result.
const Leiaute *leiaute(const char *exportacao)
{
    for (const Leiaute &l : leiautes()) {
        if (qstrcmp(l.exportacao, exportacao) == 0)
            return &l;
    }
    return nullptr;
}

// Items 991 to 999 of a type 54 carry the invoice's freight, insurance and
// other charges: they have no product.
bool itemDeDespesa(const Leiaute &l, const QStringList &valores)
{
    // The size test protects the access to valores[6], the seventh value of a type 54, which is
    // the item number. Moving that field in the table requires changing this index.
    if (qstrcmp(l.registro, "54") != 0 || valores.size() < 7)
        return false;
    // A text that is not a number converts to 0, which is outside the range, so the product code
    // stays mandatory and campo() later refuses the item number itself.
    const int item = text::trimBlanks(valores[6]).toInt();
    return item >= 991 && item <= 999;
}

// The first two characters group the subtypes for the totals: 60M, 60A, 60D, 60I and 60R count
// together as "60", and 61R counts with 61.
QString grupo90(const Leiaute &l)
{
    return QLatin1String(l.registro).left(2);
}

} // namespace

// Gives '-', the code in two digits, a blank and then the message, which therefore starts at the
// fifth character: code 5 gives "-05 ...". Record lines start with a digit, so the first character
// tells a refusal from a line.
QString recusa(Recusa codigo, const QString &mensagem)
{
    return u'-' + QString::number(int(codigo)).rightJustified(2, u'0') + u' ' + mensagem;
}

// Must run before the first record of each file. Otherwise the counts, and the type 10's
// identification, of the previous file would carry over into the new type 90.
void inicia()
{
    contagem() = Contagem{};
}

// Returns the finished line, without a line ending, or the text of a refusal. The counts change
// only once the line is complete, so a refused record leaves the totals as they were and can be
// sent again corrected.
QString registro(const char *exportacao, const QStringList &valores)
{
    const Leiaute *l = leiaute(exportacao);
    if (!l)
        return recusa(Recusa::FalhaInterna, QStringLiteral("Registro %1 desconhecido!!!").arg(QLatin1String(exportacao)));
    try {
        const bool semProduto = itemDeDespesa(*l, valores);
        QString linha = QLatin1String(l->registro);
        linha.reserve(LarguraLinha);
        for (std::size_t i = 0; i < l->campos.size(); ++i) {
            const Campo &c = l->campos[i];
            // Freight and similar items of a type 54 may leave the product code blank; their other
            // mandatory fields are still required.
            const bool obrigatorio = c.obrigatorio && !(semProduto && qstrcmp(c.nome, "Código do Produto") == 0);
            // Values that are not passed count as blank, so a short list is refused only if a
            // mandatory field is left out. Values beyond the last field are ignored.
            linha += campo(*l, c, i < std::size_t(valores.size()) ? valores[i] : QString(), obrigatorio);
        }
        linha += QString(l->brancos, u' ');
        // Catches a mistake in the table: if the widths and closing blanks of a layout do not
        // reach 126, the line is reported and neither returned nor counted.
        if (linha.size() != LarguraLinha)
            return recusa(Recusa::FalhaInterna,
                          QStringLiteral("Registro %1 com %2 posições!!!").arg(nomeRegistro(*l)).arg(linha.size()));
        Contagem &total = contagem();
        if (qstrcmp(l->registro, "10") == 0) {
            total.registro10 = true;
            // Takes the two fields as laid out, zeros and blanks included, because the type 90
            // repeats them. The positions rely on the type 10 starting with its two-character
            // type, the CNPJ and the registration, 14 characters each.
            total.cnpj = linha.mid(2, 14);
            total.inscricao = linha.mid(16, 14);
        } else if (qstrcmp(l->registro, "11") != 0) {
            ++total.porTipo[grupo90(*l)];
        }
        ++total.linhas;
        return linha;
    } catch (const Recusado &r) {
        return recusa(r.codigo, r.mensagem);
    } catch (const std::exception &e) {
        return recusa(Recusa::FalhaInterna,
                      QStringLiteral("Registro %1: %2!!!").arg(nomeRegistro(*l), QString::fromUtf8(e.what())));
    }
}

// Returns the closing line at a zero-based index. It reads the totals without changing them, so it
// must be called after the last other record, and it can be called again with the next index until
// SemLinha90 comes back.
QString registro90(int indice)
{
    const Contagem &total = contagem();
    if (!total.registro10)
        return recusa(Recusa::SemRegistro10, QStringLiteral("Registro 90: falta o registro 10 do arquivo!!!"));
    constexpr int ParesPorLinha = 9;
    // The map is ordered by key, so the types come out ascending, with "99" added after them.
    std::vector<std::pair<QString, int>> pares(total.porTipo.begin(), total.porTipo.end());
    // Rounds up the number of lines needed for the types plus the "99" pair. The table has 8
    // groups, so at most (8 + 9) / 9 = 1 line is needed; a ninth group would give 18 / 9 = 2.
    const int linhas90 = int(pares.size() + 1 + ParesPorLinha - 1) / ParesPorLinha;
    // The general total includes the type 90 lines themselves, which is why their number is worked
    // out first: 120 records and one closing line give 121.
    pares.emplace_back(QStringLiteral("99"), total.linhas + linhas90);
    if (indice < 0 || indice >= linhas90)
        return recusa(Recusa::SemLinha90, QStringLiteral("Registro 90: não há a linha %1!!!").arg(indice + 1));
    QString linha = QStringLiteral("90") + total.cnpj + total.inscricao;
    // Each line takes its own run of nine pairs, and the last one stops at the end of the list:
    // with 12 pairs, index 0 takes 0 to 8 and index 1 takes 9 to 11.
    for (int i = indice * ParesPorLinha; i < std::min<int>((indice + 1) * ParesPorLinha, int(pares.size())); ++i) {
        const QString contagemTipo = QString::number(pares[i].second);
        if (contagemTipo.size() > 8)
            return recusa(Recusa::LargoDemais,
                          QStringLiteral("Registro 90: %1 linhas do tipo %2 não cabem em 8 posições!!!")
                              .arg(contagemTipo, pares[i].first));
        linha += pares[i].first + text::zeroFilledDigits(contagemTipo, 8);
    }
    // Nine pairs of 10 characters after the 30 of the heading reach position 120, so there is room
    // to pad to 125. The number of type 90 lines takes position 126 and must stay a single digit
    // to keep the width.
    linha = linha.leftJustified(LarguraLinha - 1, u' ') + QString::number(linhas90);
    return linha;
}

} // namespace dolvero::sintegra

/*
 * Writes and reads the price script from a single table of statement shapes, so that the two ends
 * agree on them. linhaScript turns a row into a line by joining literalScript's texts behind the
 * statement's fixed beginning. leScript hands a Leitor a function that fetches the next line; le()
 * looks for a known beginning on each line, and leComando and leValor turn the literals back into
 * typed values. A statement that does not fit is thrown as a Recusa and caught in le(), which
 * notes it and goes on with the lines after it.
 */
#include "backoffice/precos/ScriptPrecos.h"

#include "common/dinheiro/Money.h"

#include <QDate>
#include <QIODevice>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

namespace dolvero::retaguarda {

// le() skips this line whatever its letter case and surrounding blanks, and nothing of it reaches
// ScriptLido: the end of a section carries no meaning for the reader.
const QString CommitWork = QStringLiteral("COMMIT WORK;");

namespace {

using T = TipoValorScript;

// The order here must be that of the column names in the statements' beginnings in comandos(): the
// script's values carry no names, so leComando gives the i-th value to the i-th column. A column
// added, dropped or moved has to change in both places.
std::vector<ColunaScript> colunasProdutos(bool comEstoques)
{
    std::vector<ColunaScript> colunas{
        {QStringLiteral("CODIGO"), T::Texto},          {QStringLiteral("PRODUTO"), T::Texto},
        {QStringLiteral("PRECOCUSTO"), T::Preco},      {QStringLiteral("LUCRO"), T::Numero},
        {QStringLiteral("PRECOVENDA"), T::Preco},      {QStringLiteral("PRECOCUSTOGLOBAL"), T::Preco},
        {QStringLiteral("DESCONTO"), T::Numero},       {QStringLiteral("UNIDADE"), T::Texto},
        {QStringLiteral("TRIBUTACAO"), T::Texto},      {QStringLiteral("ALIQUOTA"), T::Numero},
        {QStringLiteral("BASECALCULO"), T::Numero},    {QStringLiteral("FORNECEDOR"), T::Inteiro},
        {QStringLiteral("LABORATORIO"), T::Inteiro},   {QStringLiteral("SECAO"), T::Inteiro},
        {QStringLiteral("SUBSECAO"), T::Inteiro},      {QStringLiteral("ESTOQUEMINIMO"), T::Numero},
        {QStringLiteral("ESTOQUEIDEAL"), T::Numero},   {QStringLiteral("INICIOPROM"), T::Data},
        {QStringLiteral("FINALPROM"), T::Data},        {QStringLiteral("DESCPROMVISTA"), T::Numero},
        {QStringLiteral("DESCPROMPRAZO"), T::Numero},  {QStringLiteral("COMISSAO"), T::Numero},
        {QStringLiteral("FRACIONAMENTO"), T::Inteiro}, {QStringLiteral("PRECOPROMPRAZO"), T::Preco},
        {QStringLiteral("PRECOPROMVISTA"), T::Preco},  {QStringLiteral("PRINCIPIOATIVO"), T::Texto},
        {QStringLiteral("REGMS"), T::Texto},           {QStringLiteral("CODIGOAUXILIAR"), T::Texto},
        {QStringLiteral("APRESENTACAO"), T::Texto},    {QStringLiteral("FABRICACAOPROPRIA"), T::Texto},
        {QStringLiteral("MATERIAPRIMA"), T::Inteiro},  {QStringLiteral("QUANTIDADECONVERSAO"), T::Numero},
    };
    // The shorter list is the full one less these two, 30 columns from 32, so the order of the
    // others is the same in both.
    if (!comEstoques)
        std::erase_if(colunas, [](const ColunaScript &c) {
            return c.nome == QLatin1String("ESTOQUEMINIMO") || c.nome == QLatin1String("ESTOQUEIDEAL");
        });
    return colunas;
}

// Built once at the first call and kept from then on, so the references and pointers given out
// from it stay valid. No beginning is the start of another: the two product lists part after
// SUBSECAO, where one goes on with ESTOQUEMINIMO and the other with INICIOPROM, so a line matches
// one entry at most.
const std::map<FormaScript, ComandoScript> &comandos()
{
    static const std::map<FormaScript, ComandoScript> todos{
        {FormaScript::ProdutosComEstoques,
         {FormaScript::ProdutosComEstoques, QStringLiteral("PRODUTOS"), colunasProdutos(true),
          QStringLiteral("UPDATE OR INSERT INTO PRODUTOS(CODIGO, PRODUTO, PRECOCUSTO, LUCRO, PRECOVENDA, "
                         "PRECOCUSTOGLOBAL, DESCONTO, UNIDADE, TRIBUTACAO, ALIQUOTA, BASECALCULO, FORNECEDOR, "
                         "LABORATORIO, SECAO, SUBSECAO, ESTOQUEMINIMO, ESTOQUEIDEAL, INICIOPROM, FINALPROM, "
                         "DESCPROMVISTA, DESCPROMPRAZO, COMISSAO, FRACIONAMENTO, PRECOPROMPRAZO, PRECOPROMVISTA, "
                         "PRINCIPIOATIVO, REGMS, CODIGOAUXILIAR, APRESENTACAO, FABRICACAOPROPRIA, MATERIAPRIMA, "
                         "QUANTIDADECONVERSAO) VALUES(")}},
        {FormaScript::ProdutosSemEstoques,
         {FormaScript::ProdutosSemEstoques, QStringLiteral("PRODUTOS"), colunasProdutos(false),
          QStringLiteral("UPDATE OR INSERT INTO PRODUTOS(CODIGO, PRODUTO, PRECOCUSTO, LUCRO, PRECOVENDA, "
                         "PRECOCUSTOGLOBAL, DESCONTO, UNIDADE, TRIBUTACAO, ALIQUOTA, BASECALCULO, FORNECEDOR, "
                         "LABORATORIO, SECAO, SUBSECAO, INICIOPROM, FINALPROM, DESCPROMVISTA, DESCPROMPRAZO, "
                         "COMISSAO, FRACIONAMENTO, PRECOPROMPRAZO, PRECOPROMVISTA, PRINCIPIOATIVO, REGMS, "
                         "CODIGOAUXILIAR, APRESENTACAO, FABRICACAOPROPRIA, MATERIAPRIMA, QUANTIDADECONVERSAO) "
                         "VALUES(")}},
        {FormaScript::Laboratorios,
         {FormaScript::Laboratorios, QStringLiteral("LABORATORIOS"),
          {{QStringLiteral("CODIGO"), T::Inteiro}, {QStringLiteral("NOME"), T::Texto}},
          QStringLiteral("UPDATE OR INSERT INTO LABORATORIOS(CODIGO, NOME) VALUES(")}},
        {FormaScript::Classes,
         {FormaScript::Classes, QStringLiteral("SECAO"),
          {{QStringLiteral("CODIGO"), T::Inteiro}, {QStringLiteral("SECAO"), T::Texto}},
          QStringLiteral("UPDATE OR INSERT INTO SECAO(CODIGO, SECAO) VALUES(")}},
        // The blank before the comma after SENHALIBERACAO is the file's own.
        {FormaScript::Subclasses,
         {FormaScript::Subclasses, QStringLiteral("SUBSECAO"),
          {{QStringLiteral("CODIGO"), T::Inteiro},
           {QStringLiteral("NOME"), T::Texto},
           {QStringLiteral("SECAO"), T::Inteiro},
           {QStringLiteral("DESCONTOMAXIMO"), T::Numero},
           {QStringLiteral("SENHALIBERACAO"), T::Texto},
           {QStringLiteral("COMISSAO"), T::Numero},
           {QStringLiteral("NAOATUALIZA"), T::Texto},
           {QStringLiteral("ALTERAPRECOENTRADA"), T::Texto}},
          QStringLiteral("UPDATE OR INSERT INTO SUBSECAO(CODIGO, NOME, SECAO, DESCONTOMAXIMO, SENHALIBERACAO , "
                         "COMISSAO, NAOATUALIZA, ALTERAPRECOENTRADA) VALUES(")}},
    };
    return todos;
}

// A decimal of `escala` digits after the point in its shortest text: no
// trailing zero after the point, no point without decimals.
QString numeroCurto(std::int64_t valor, int escala)
{
    // The sign is taken off in unsigned arithmetic, because the lowest 64-bit value has no
    // positive counterpart in the signed type.
    const bool negativo = valor < 0;
    const quint64 absoluto = negativo ? quint64(0) - quint64(valor) : quint64(valor);
    QString digitos = QString::number(absoluto);
    if (escala > 0) {
        // Zeros on the left leave at least one digit before the point: 5 with escala 2 becomes 005
        // and then 0.05. 1250 splits into 12 and 50 and ends as 12.5, and 1200 ends as 12.
        digitos = digitos.rightJustified(escala + 1, QLatin1Char('0'));
        QString decimais = digitos.right(escala);
        digitos.chop(escala);
        while (decimais.endsWith(QLatin1Char('0')))
            decimais.chop(1);
        if (!decimais.isEmpty())
            digitos += QLatin1Char('.') + decimais;
    } else if (escala < 0) {
        // A negative escala stands for zeros before the point: 12 with escala -2 is 1200.
        digitos += QString(-escala, QLatin1Char('0'));
    }
    return negativo && absoluto != 0 ? QLatin1Char('-') + digitos : digitos;
}

// leCitado undoes this. A quote left single inside the text would end it early for the reader.
QString textoCitado(const QString &texto)
{
    QString citado = texto;
    citado.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + citado + QLatin1Char('\'');
}

// --- Reading ---

// The next line of a script with its line end, appended to the text; false
// when there is none.
using ProximaLinha = std::function<bool(QString &texto)>;

// Reads the script a line at a time: the text it holds is the statement being
// read, with the lines a quoted text with line breaks takes.
class Leitor
{
public:
    // `proxima` has to append whole lines, at least one character each time it returns true:
    // fimDaLinha and proximaLinha take the end of the text for the end of the script when they
    // find no LF.
    explicit Leitor(ProximaLinha proxima) : proxima_(std::move(proxima)) {}

    ScriptLido le();

private:
    // Thrown from any depth of a statement's parsing with the reason alone; le() adds the line
    // number and the line's text.
    struct Recusa
    {
        QString motivo;
    };

    // Whether the text has a character at `posicao`, reading lines until it
    // has or the script ends.
    bool tem(qsizetype posicao);
    // More than a comparison: asking for the end may fetch another line. texto_ then grows at its
    // end, and positions already taken in it stay good.
    bool fim() { return !tem(pos_); }
    // At the end of the script this is the null character, which equals no separator or quote, so
    // a statement cut short fails the next check in leComando without a separate test for the end.
    QChar atual() { return fim() ? QChar() : texto_[pos_]; }
    // The end of the line that starts at `inicio` (before its CR LF or LF).
    qsizetype fimDaLinha(qsizetype inicio) const;
    // The start of the line after the one holding `posicao`.
    qsizetype proximaLinha(qsizetype posicao) const;
    // Blanks and tabs only: a line break is not skipped, so outside a quoted text a statement
    // cannot go on to another line.
    void pulaBrancos();
    const ComandoScript *comandoNoInicio() const;
    fb::Value leValor(const ColunaScript &coluna);
    QString leCitado();
    ComandoLido leComando(const ComandoScript &comando);

    ProximaLinha proxima_;
    QString texto_;
    qsizetype pos_ = 0;
};

// Fetches only as many lines as the position needs, so the lines beyond the statement in hand stay
// unread.
bool Leitor::tem(qsizetype posicao)
{
    while (posicao >= texto_.size()) {
        if (!proxima_(texto_))
            return false;
    }
    return true;
}

// The lines read are whole: the line holding a position of the text ends in
// the text, at its LF or at the end of the script.
qsizetype Leitor::fimDaLinha(qsizetype inicio) const
{
    qsizetype fim = texto_.indexOf(QLatin1Char('\n'), inicio);
    if (fim < 0)
        fim = texto_.size();
    // The `fim > inicio` test keeps the look back inside the line: an empty line gives `inicio`
    // itself, which is how leComando sees that nothing follows the semicolon.
    if (fim > inicio && texto_[fim - 1] == QLatin1Char('\r'))
        --fim;
    return fim;
}

qsizetype Leitor::proximaLinha(qsizetype posicao) const
{
    const qsizetype quebra = texto_.indexOf(QLatin1Char('\n'), posicao);
    return quebra < 0 ? texto_.size() : quebra + 1;
}

void Leitor::pulaBrancos()
{
    while (!fim() && (atual() == QLatin1Char(' ') || atual() == QLatin1Char('\t')))
        ++pos_;
}

// Expects pos_ on the first character that is no blank. The beginnings are compared exactly,
// letter case and inner blanks included; nullptr makes le() refuse the line.
const ComandoScript *Leitor::comandoNoInicio() const
{
    for (const auto &[forma, comando] : comandos()) {
        if (QStringView(texto_).sliced(pos_).startsWith(comando.inicio))
            return &comando;
    }
    return nullptr;
}

QString Leitor::leCitado()
{
    // At the opening quote; a doubled quote is one quote of the text.
    QString valor;
    // Line breaks stay in the value as they come, CR included, and the calls to fim() fetch the
    // lines that hold the rest. 'D''A' gives D'A, and pos_ is left just after the closing quote.
    for (++pos_; !fim(); ++pos_) {
        if (atual() != QLatin1Char('\'')) {
            valor += atual();
            continue;
        }
        // The look ahead goes through tem(), because the quote can be the last character of the
        // script; it then closes the text.
        if (tem(pos_ + 1) && texto_[pos_ + 1] == QLatin1Char('\'')) {
            valor += QLatin1Char('\'');
            ++pos_;
            continue;
        }
        ++pos_;
        return valor;
    }
    // By now the whole rest of the script is in texto_; le() still resumes at the line after the
    // one the statement began on.
    throw Recusa{QStringLiteral("texto sem o apóstrofo que o fecha")};
}

// The literal's first character decides how it is read, and the result is held against the
// column's type: a quoted literal fits Texto and Data, a bare number fits Inteiro, Numero and
// Preco, and NULL fits each type. '12' in quotes is thus refused for a Numero column.
fb::Value Leitor::leValor(const ColunaScript &coluna)
{
    const auto invalido = [&](const QString &lido) {
        return Recusa{QStringLiteral("valor inválido para a coluna %1: %2").arg(coluna.nome, lido)};
    };
    if (atual() == QLatin1Char('\'')) {
        const QString texto = leCitado();
        if (coluna.tipo == T::Texto)
            return texto;
        if (coluna.tipo == T::Data) {
            // The month comes first: group 1 is the month and group 2 the day, as literalScript
            // writes them. A text of the right shape may still be no date, such as month 13 or 30
            // February; the QDate is then invalid and the value is refused.
            static const QRegularExpression formato(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
            const QRegularExpressionMatch m = formato.match(texto);
            const QDate data = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt())
                                            : QDate();
            if (data.isValid())
                return data;
        }
        throw invalido(textoCitado(texto));
    }
    // A word: NULL or a number, up to the next separator.
    const qsizetype inicio = pos_;
    // Stopping at CR and LF keeps a word inside its line. The separator itself stays unread, for
    // leComando to judge.
    while (!fim() && atual() != QLatin1Char(',') && atual() != QLatin1Char(')') && atual() != QLatin1Char(' ')
           && atual() != QLatin1Char('\t') && atual() != QLatin1Char('\r') && atual() != QLatin1Char('\n'))
        ++pos_;
    const QString palavra = texto_.mid(inicio, pos_ - inicio);
    if (palavra == QLatin1String("NULL"))
        return fb::Value{};
    // The point needs a digit on each side: 12.5 and -3 fit, while .5, 12. and +3 do not.
    static const QRegularExpression numero(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch m = numero.match(palavra);
    const QString decimais = m.captured(3);
    // A number of 18 digits, leading zeros counted, fits in 64 bits, so the conversion below
    // cannot overflow. An Inteiro column takes no decimals at all: 7.0 is refused too.
    if (!m.hasMatch() || coluna.tipo == T::Texto || coluna.tipo == T::Data
        || (coluna.tipo == T::Inteiro && !decimais.isEmpty()) || m.captured(2).size() + decimais.size() > 18)
        throw invalido(palavra);
    // The digits are joined without the point, and how many stood after it becomes the scale:
    // 12.50 gives 1250 with scale 2, and 12 gives 12 with scale 0.
    const std::int64_t valor = (m.captured(1) + m.captured(2) + decimais).toLongLong();
    if (coluna.tipo == T::Inteiro)
        return valor;
    return fb::Numeric{valor, int(decimais.size())};
}

ComandoLido Leitor::leComando(const ComandoScript &comando)
{
    // The line number stays 0 here; le() knows it and fills it in.
    ComandoLido lido{comando.forma, 0, {}, {}};
    const qsizetype inicio = pos_;
    pos_ += comando.inicio.size();
    // Each round takes one value and the separator after it, and a comma asks for another round.
    // For LABORATORIOS, (1) is refused for want of NOME, and so is (1,); after a second comma the
    // check on `i` refuses the third value before colunas[i] could run past the list.
    for (std::size_t i = 0;; ++i) {
        pulaBrancos();
        if (i >= comando.colunas.size())
            throw Recusa{QStringLiteral("há mais valores que as %1 colunas").arg(comando.colunas.size())};
        if (fim() || atual() == QLatin1Char(')') || atual() == QLatin1Char(','))
            throw Recusa{QStringLiteral("falta o valor da coluna %1").arg(comando.colunas[i].nome)};
        lido.valores.push_back(leValor(comando.colunas[i]));
        pulaBrancos();
        if (atual() == QLatin1Char(',')) {
            ++pos_;
            continue;
        }
        if (atual() != QLatin1Char(')'))
            throw Recusa{QStringLiteral("falta a vírgula ou o parêntese depois da coluna %1")
                             .arg(comando.colunas[i].nome)};
        if (i + 1 < comando.colunas.size())
            throw Recusa{QStringLiteral("falta o valor da coluna %1").arg(comando.colunas[i + 1].nome)};
        ++pos_;
        break;
    }
    pulaBrancos();
    if (atual() != QLatin1Char(';'))
        throw Recusa{QStringLiteral("falta o ponto e vírgula no fim do comando")};
    ++pos_;
    const qsizetype fimDoComando = pos_;
    pulaBrancos();
    // Only blanks and tabs may follow the semicolon. le() goes on at the next line, so a second
    // statement on this one would otherwise be dropped without a word.
    if (fimDaLinha(pos_) != pos_)
        throw Recusa{QStringLiteral("há texto depois do fim do comando")};
    // From the first letter of the statement to its semicolon, without the indentation and the
    // line end.
    lido.texto = texto_.mid(inicio, fimDoComando - inicio);
    return lido;
}

ScriptLido Leitor::le()
{
    ScriptLido script;
    int numeroLinha = 1;
    while (!fim()) {
        // What was read is let go: the text starts at the line to read.
        texto_.remove(0, pos_);
        pos_ = 0;
        const qsizetype inicioLinha = pos_;
        const QString linha = texto_.mid(inicioLinha, fimDaLinha(inicioLinha) - inicioLinha);
        // Worked out before the statement is parsed: when parsing fails, reading goes on from
        // here, even if an unclosed text has fetched many more lines.
        qsizetype seguinte = proximaLinha(inicioLinha);
        const QString limpa = linha.trimmed();
        if (!limpa.isEmpty() && limpa.compare(CommitWork, Qt::CaseInsensitive) != 0) {
            pulaBrancos();
            const ComandoScript *comando = comandoNoInicio();
            try {
                // Thrown inside the try so that an unknown line takes the same way into
                // `recusadas` as a statement with a bad value.
                if (!comando)
                    throw Recusa{QStringLiteral("o arquivo só pode ter os comandos da exportação de preços")};
                ComandoLido lido = leComando(*comando);
                lido.linha = numeroLinha;
                script.comandos.push_back(std::move(lido));
                // A text with line breaks took the lines after it.
                seguinte = proximaLinha(pos_);
            } catch (const Recusa &recusa) {
                script.recusadas.push_back({numeroLinha, QStringLiteral("Comando recusado: ") + recusa.motivo, linha});
            }
        }
        numeroLinha += int(QStringView(texto_).sliced(inicioLinha, seguinte - inicioLinha).count(QLatin1Char('\n')));
        pos_ = seguinte;
    }
    return script;
}

} // namespace

// Built from tabela and colunas, not from inicio, so the parameters stand in the order in which
// leComando collects the values.
QString ComandoScript::comandoComParametros() const
{
    QStringList nomes;
    QStringList parametros;
    for (const ColunaScript &coluna : colunas) {
        nomes << coluna.nome;
        parametros << QLatin1Char(':') + coluna.nome;
    }
    return QStringLiteral("UPDATE OR INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela, nomes.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", ")));
}

// at() raises std::out_of_range for a form without an entry. Each FormaScript has one, and a new
// one needs its own.
const ComandoScript &comandoScript(FormaScript forma)
{
    return comandos().at(forma);
}

// Spelled out because the enum and the map behind comandos() have another order: both put the
// products first. A new statement has to be added here as well.
const std::vector<FormaScript> &ordemDeAplicacao()
{
    static const std::vector<FormaScript> ordem{FormaScript::Laboratorios, FormaScript::Classes,
                                                FormaScript::Subclasses, FormaScript::ProdutosComEstoques,
                                                FormaScript::ProdutosSemEstoques};
    return ordem;
}

// The value's own kind decides the form of the literal; `tipo` matters only for Preco. NULL is
// tested first, so an empty price is written as NULL and not as 0.00.
QString literalScript(const fb::Value &valor, TipoValorScript tipo)
{
    if (fb::isNull(valor))
        return QStringLiteral("NULL");
    // An integer price gets its decimals too: 12 becomes 12.00, and 12345 with scale 3 becomes
    // 12.35. The comma before the decimals gives way to the point that leValor reads.
    if (tipo == T::Preco && (std::holds_alternative<fb::Numeric>(valor) || std::holds_alternative<std::int64_t>(valor))) {
        const fb::Numeric preco = *fb::toNumeric(valor);
        return Money::fromScaled(preco.value, preco.scale, Rounding::HalfAwayFromZero)
            .format(2)
            .replace(QLatin1Char(','), QLatin1Char('.'));
    }
    if (const auto *inteiro = std::get_if<std::int64_t>(&valor))
        return QString::number(*inteiro);
    if (const auto *numero = std::get_if<fb::Numeric>(&valor))
        return numeroCurto(numero->value, numero->scale);
    // The year is filled up to four digits because leValor's pattern asks for exactly four; month
    // and day may have one digit or two.
    if (const auto *data = std::get_if<QDate>(&valor))
        return QStringLiteral("'%1/%2/%3'").arg(data->month()).arg(data->day()).arg(data->year(), 4, 10, QLatin1Char('0'));
    if (const auto *texto = std::get_if<QString>(&valor))
        return textoCitado(*texto);
    throw std::invalid_argument("valor sem literal no script de preços");
}

// The values follow comando.colunas, the order of the names in comando.inicio. The line comes back
// without a line end, and a break inside a text value is written as it is, so one statement may
// cover several lines.
QString linhaScript(const ComandoScript &comando, const fb::Row &linha)
{
    QStringList valores;
    for (const ColunaScript &coluna : comando.colunas)
        valores << literalScript(linha[coluna.nome], coluna.tipo);
    return comando.inicio + valores.join(QStringLiteral(", ")) + QStringLiteral(");");
}

ScriptLido leScript(const QString &texto)
{
    qsizetype inicio = 0;
    // The lambda holds `inicio` by reference and moves it on with each call. The Leitor is a
    // temporary whose le() ends within this statement, so the reference does not outlive the
    // variable.
    return Leitor([&](QString &lido) {
               if (inicio >= texto.size())
                   return false;
               const qsizetype quebra = texto.indexOf(QLatin1Char('\n'), inicio);
               const qsizetype fim = quebra < 0 ? texto.size() : quebra + 1;
               lido += QStringView(texto).sliced(inicio, fim - inicio);
               inicio = fim;
               return true;
           })
        .le();
}

ScriptLido leScript(QIODevice &script)
{
    return Leitor([&](QString &lido) {
               const QByteArray linha = script.readLine();
               // A blank line still comes with its LF, so it is not taken for the end. Latin-1 has
               // one byte per character, which lets each line be decoded by itself.
               if (linha.isEmpty())
                   return false;
               lido += QString::fromLatin1(linha);
               return true;
           })
        .le();
}

} // namespace dolvero::retaguarda

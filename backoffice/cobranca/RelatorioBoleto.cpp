/*
 * Builds the printed bank slip and runs the queries that feed it. Each query function returns rows
 * whose column names are the ones the page layout asks for by text, so an alias renamed in a
 * SELECT has to be renamed in the layout as well. The SELECTs are put together from shared pieces:
 * the account and class columns, the two bank CASE expressions and, for charges in COBRANCAS, a
 * common body to which the caller adds its conditions. RelatorioBoleto then describes a single
 * page by absolute positions in millimetres, and the rows given to it fill that page.
 */
#include "backoffice/cobranca/RelatorioBoleto.h"

#include "backoffice/cobranca/MontaBoleto.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "common/consulta/FormatoCampo.h"

namespace dolvero::retaguarda {

namespace {

constexpr double AlturaBoletoMm = 277; // the whole page between its margins: one slip a page
// Only the full-width frames use this constant. The rows of boxes reach the same 190 through
// literal numbers, such as 110 + 40 + 40 in the receipt and 140 + 50 below, so a new width means
// changing those too.
constexpr double Largura = 190;

// A box of the slip: its caption in small letters on top, its value under it.
class Caixas
{
public:
    explicit Caixas(FaixaRelatorio &faixa) : faixa_(faixa) {}

    // Draws the frame and caption and returns an empty value object. The value area is the box
    // moved in by 1 and down by 3.5: a box at (0, y + 28) of 30 by 9 leaves (1, y + 31.5) of 28 by
    // 5, which is exactly where the layout puts its dates.
    ObjetoRelatorio &rotulo(double x, double y, double w, double h, const QString &titulo)
    {
        faixa_.moldura({x, y, w, h});
        faixa_.texto({x + 1, y + 0.3, w - 2, 3}, titulo).tamanho(6);
        return faixa_.texto({x + 1, y + 3.5, w - 2, h - 4}, QString());
    }
    void texto(double x, double y, double w, double h, const QString &titulo, const QString &valor)
    {
        faixa_.moldura({x, y, w, h});
        faixa_.texto({x + 1, y + 0.3, w - 2, 3}, titulo).tamanho(6);
        faixa_.texto({x + 1, y + 3.5, w - 2, h - 4}, valor).tamanho(9);
    }
    // Returns the value's object, not the caption's, so a chained direita() moves the figure to
    // the right and leaves the caption where it is.
    ObjetoRelatorio &campo(double x, double y, double w, double h, const QString &titulo, const QString &coluna,
                           const QString &formato = {})
    {
        faixa_.moldura({x, y, w, h});
        faixa_.texto({x + 1, y + 0.3, w - 2, 3}, titulo).tamanho(6);
        return faixa_.campo({x + 1, y + 3.5, w - 2, h - 4}, coluna, formato).tamanho(9);
    }

private:
    FaixaRelatorio &faixa_;
};


} // namespace

Relatorio RelatorioBoleto(std::vector<fb::Row> linhas, bool linhasDaClasse)
{
    Relatorio r(QStringLiteral("Boletos"));
    r.corpo(8);
    r.dados(std::move(linhas));
    // One band as high as the page holds both parts of the slip. The lowest object, the bar code,
    // ends at 100 + 112 + 13 = 225, inside the 277 of the band.
    FaixaRelatorio &f = r.detalhe(AlturaBoletoMm);
    // The helper keeps a reference to this same band, so framed boxes and objects placed directly
    // through f share one set of coordinates.
    Caixas c(f);

    // The payer's receipt.
    f.campo({0, 0, 40, 8}, QStringLiteral("NOMEBANCO")).tamanho(14).negrito();
    f.campo({40, 0, 20, 8}, QStringLiteral("NUMEROBANCO")).tamanho(12).negrito().centro();
    f.texto({60, 2, 130, 6}, QStringLiteral("Recibo do Sacado")).direita().negrito();
    c.campo(0, 8, 110, 9, QStringLiteral("Sacado"), QStringLiteral("NOME"));
    c.campo(110, 8, 40, 9, QStringLiteral("Número do Documento"), QStringLiteral("NUMERODOCUMENTO"));
    c.campo(150, 8, 40, 9, QStringLiteral("Nosso Número"), QStringLiteral("NOSSONUMERO"));
    c.campo(0, 17, 40, 9, QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"));
    c.campo(40, 17, 50, 9, QStringLiteral("Agência/Código Cedente"), QStringLiteral("CODIGOCEDENTE"));
    c.campo(90, 17, 60, 9, QStringLiteral("Cedente"), QStringLiteral("CEDENTE"));
    // Sits inside the Cedente box on its caption line: it ends at 115 + 34 = 149, 1 mm before the
    // box's right edge at 150.
    f.campo({115, 17.3, 34, 3}, QStringLiteral("CNPJ")).tamanho(6).direita();
    c.campo(150, 17, 40, 9, QStringLiteral("(=) Valor do Documento"), QStringLiteral("VALORTOTAL"), Dinheiro).direita();
    f.moldura({0, 26, Largura, 50});
    f.texto({1, 27, 100, 4}, QStringLiteral("Demonstrativo:")).negrito();
    // Without the class lines the frame and its heading still print and the space stays blank. The
    // five lines start at 31.5 and the last ends at 49.5 + 4 = 53.5, which leaves MENSDEBAUT free
    // at 56.
    if (linhasDaClasse)
        for (int i = 1; i <= 5; ++i)
            f.campo({1, 27 + 4.5 * i, 188, 4}, QStringLiteral("CCMENSAGEM%1").arg(i));
    f.campo({1, 56, 188, 8}, QStringLiteral("MENSDEBAUT")).negrito();
    f.texto({120, 77, 70, 4}, QStringLiteral("Autenticação Mecânica")).direita().tamanho(7);

    // The cut line.
    for (double x = 0; x < 170; x += 3)
        f.linha({x, 90, x + 1.5, 90});
    // The last dash runs from 168 to 169.5, so the words starting at 170 follow the line without
    // covering it.
    f.texto({170, 88, 20, 4}, QStringLiteral("Corte Aqui")).direita().tamanho(7);

    // The compensation part.
    const double y = 100;
    // Everything from here down is placed relative to y, so the whole lower part moves by changing
    // that one value. Its rows of boxes are 9 high and start at y + 10, 19, 28 and 37.
    f.campo({0, y, 40, 10}, QStringLiteral("NOMEBANCO")).tamanho(14).negrito();
    f.moldura({40, y, 20, 10});
    f.campo({40, y + 1, 20, 8}, QStringLiteral("NUMEROBANCO")).tamanho(12).negrito().centro();
    f.campo({61, y + 2, 129, 8}, QStringLiteral("REPNUMERICA")).tamanho(11).negrito().direita();
    c.texto(0, y + 10, 140, 9, QStringLiteral("Local de Pagamento"),
            QStringLiteral("Pagável em qualquer banco até o vencimento"));
    c.campo(140, y + 10, 50, 9, QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO")).direita();
    c.campo(0, y + 19, 140, 9, QStringLiteral("Cedente"), QStringLiteral("CEDENTE"));
    c.campo(140, y + 19, 50, 9, QStringLiteral("Agência/Código Cedente"), QStringLiteral("CODIGOCEDENTE")).direita();
    c.rotulo(0, y + 28, 30, 9, QStringLiteral("Data Documento"));
    // Fills the value area of the box just drawn, whose own value object was left empty. It takes
    // no column name, unlike the fields around it.
    f.data({1, y + 31.5, 28, 5}).tamanho(9);
    c.campo(30, y + 28, 40, 9, QStringLiteral("Número do Documento"), QStringLiteral("NUMERODOCUMENTO"));
    c.texto(70, y + 28, 25, 9, QStringLiteral("Espécie Docum."), QStringLiteral("DM"));
    c.texto(95, y + 28, 15, 9, QStringLiteral("Aceite"), QStringLiteral("N"));
    c.rotulo(110, y + 28, 30, 9, QStringLiteral("Data do Processamento"));
    f.data({111, y + 31.5, 28, 5}).tamanho(9);
    c.campo(140, y + 28, 50, 9, QStringLiteral("Nosso Número"), QStringLiteral("NOSSONUMERO")).direita();
    c.campo(0, y + 37, 30, 9, QStringLiteral("Carteira"), QStringLiteral("CARTEIRA"));
    c.texto(30, y + 37, 25, 9, QStringLiteral("Espécie"), QStringLiteral("R$"));
    c.texto(55, y + 37, 85, 9, QStringLiteral("Uso do Banco"), QString());
    c.campo(140, y + 37, 50, 9, QStringLiteral("(=) Valor do Documento"), QStringLiteral("VALORTOTAL"), Dinheiro).direita();
    f.moldura({0, y + 46, Largura, 36});
    f.texto({1, y + 46.3, 150, 3}, QStringLiteral("Instruções (Texto de Responsabilidade do Cedente)")).tamanho(6);
    // The six lines start at y + 50.5 and the last ends at y + 73 + 4 = y + 77, inside the frame
    // that closes at y + 82.
    for (int i = 1; i <= 6; ++i)
        f.campo({1, y + 46 + 4.5 * i, 188, 4}, QStringLiteral("MENSAGEM%1").arg(i));
    f.moldura({0, y + 82, Largura, 24});
    f.texto({1, y + 82.3, 30, 3}, QStringLiteral("Sacado")).tamanho(6);
    f.campo({1, y + 86, 130, 4.5}, QStringLiteral("NOME")).tamanho(9);
    f.campo({131, y + 86, 58, 4.5}, QStringLiteral("DOCUMENTO")).tamanho(9);
    f.campo({1, y + 91, 188, 4.5}, QStringLiteral("ENDERECO")).tamanho(9);
    f.campo({1, y + 96, 188, 4.5}, QStringLiteral("CIDADE")).tamanho(9);
    f.texto({1, y + 101, 100, 4}, QStringLiteral("Sacador / Avalista:")).tamanho(7);
    f.texto({100, y + 107, 90, 4}, QStringLiteral("Autent. Mecânica - Ficha de Compensação")).direita().tamanho(7);
    f.codigoBarras({0, y + 112, 103, 13}, QStringLiteral("CODIGODEBARRA"));
    return r;
}

namespace {

// The expression has no ELSE, so an account with another layout, or a charge with no BANCOS row,
// gives NULL. Both sides are in capitals, which makes the comparison ignore case. The query using
// it must give BANCOS the alias B.
QString nomeBanco()
{
    return QStringLiteral("CASE UPPER(B.LAYOUTBANCO) WHEN '%1' THEN '%2' END")
        .arg(LayoutCaixaSemRegistro.toUpper(), QStringLiteral("CAIXA"));
}

// Tests the same condition as nomeBanco; the two must change together, or a slip would show a
// bank's name without its number.
QString numeroBanco()
{
    return QStringLiteral("CASE UPPER(B.LAYOUTBANCO) WHEN '%1' THEN '104-0' END").arg(LayoutCaixaSemRegistro.toUpper());
}

// Runs one SELECT in a reading transaction of its own. The rows are already gathered in the vector
// when the transaction is committed, and an error in the query goes to the caller without reaching
// the commit.
std::vector<fb::Row> consulta(fb::Attachment &conexao, const QString &sql, const std::vector<fb::Value> &parametros)
{
    fb::Transaction tra(conexao, fb::TransactionOptions::reading());
    std::vector<fb::Row> linhas = conexao.query(tra, sql, parametros);
    tra.commit();
    return linhas;
}

// Needs the aliases B and CC in the query and ends in a comma, so another column must follow it.
// The class messages are renamed because BANCOS and CLASSESDECOBRANCA both have columns MENSAGEM1
// to MENSAGEM5.
const QString ColunasConta = QStringLiteral(
    "B.CEDENTE, B.CNPJ, B.CODIGOCEDENTE, B.MENSAGEM1, B.MENSAGEM2, B.MENSAGEM3, B.MENSAGEM4, B.MENSAGEM5, "
    "B.MENSAGEM6, CC.MENSAGEM1 AS CCMENSAGEM1, CC.MENSAGEM2 AS CCMENSAGEM2, CC.MENSAGEM3 AS CCMENSAGEM3, "
    "CC.MENSAGEM4 AS CCMENSAGEM4, CC.MENSAGEM5 AS CCMENSAGEM5, ");

} // namespace

std::vector<fb::Row> LinhasBoletosDaCobranca(fb::Attachment &conexao, int banco, const QString &contaCorrente,
                                             int classe)
{
    // The account is joined by the parameters and not by a column of the charge, so every slip
    // gets the same one, and an account that does not exist gives no rows at all. The class is a
    // LEFT JOIN: one that is not found only leaves its messages NULL. The parameters follow the
    // order of the question marks.
    return consulta(conexao,
                    QStringLiteral("SELECT A.CODIGO, A.NOME, A.ENDERECO, A.CIDADE, A.DOCUMENTO, A.BOLETO, "
                                   "A.NOSSONUMERO, A.NUMERODOCUMENTO, A.CARTEIRA, A.VENCIMENTO, A.VALORTOTAL, "
                                   "A.CODIGODEBARRA, A.REPNUMERICA, A.MENSDEBAUT, CL.EMAIL, ") +
                        ColunasConta + nomeBanco() + QStringLiteral(" AS NOMEBANCO, ") + numeroBanco() +
                        QStringLiteral(" AS NUMEROBANCO FROM AUXCOBRANCAS A "
                                       "INNER JOIN BANCOS B ON (B.CODIGO = ? AND B.CONTACORRENTE = ?) "
                                       "LEFT JOIN CLIENTES CL ON (CL.CODIGO = A.CODIGO) "
                                       "LEFT JOIN CLASSESDECOBRANCA CC ON (CC.CODIGO = ?) ORDER BY A.SEQUENCIAL"),
                    {std::int64_t(banco), contaCorrente, std::int64_t(classe)});
}

namespace {

// The charges of COBRANCAS with their payer, account and class, as the
// slip layout reads them; the caller adds its WHERE.
QString selecaoCobrancas(const QString &primeiras)
{
    // The %1 takes "FIRST 1 " or nothing. In SQL a NULL part makes the whole joined address NULL.
    // MENSDEBAUT is a typed NULL, there so that the layout finds the column. The LEFT JOINs keep a
    // charge that lacks its account, class or customer, and the text ends in a blank so that WHERE
    // can follow.
    return QStringLiteral("SELECT %1C.CODIGO, C.NOME, "
                          "C.ENDERECORESIDENCIAL || ' - ' || C.BAIRRORESIDENCIAL AS ENDERECO, "
                          "C.CIDADERESIDENCIAL || ' - ' || C.ESTADORESIDENCIAL || ' - ' || C.CEPRESIDENCIAL AS CIDADE, "
                          "C.CIC AS DOCUMENTO, C.EMAIL, COB.BOLETO, COB.NOSSONUMERO, COB.NUMERODOCUMENTO, COB.CARTEIRA, "
                          "COB.VENCIMENTO, COB.VALORTOTAL, COB.CODIGODEBARRA, COB.REPNUMERICA, COB.EMISSAO, "
                          "CAST(NULL AS VARCHAR(200)) AS MENSDEBAUT, COB.CLASSECOBRANCA, ")
               .arg(primeiras) +
           ColunasConta + nomeBanco() + QStringLiteral(" AS NOMEBANCO, ") + numeroBanco() +
           QStringLiteral(" AS NUMEROBANCO FROM COBRANCAS COB "
                          "LEFT JOIN BANCOS B ON (COB.BANCO = B.CODIGOBOLETO) "
                          "LEFT JOIN CLASSESDECOBRANCA CC ON (COB.CLASSECOBRANCA = CC.CODIGO) "
                          "LEFT JOIN CLIENTES C ON (COB.CODIGO = C.CODIGO) ");
}

} // namespace

std::vector<fb::Row> LinhasBoletoCobranca(fb::Attachment &conexao, std::int64_t cliente, const QString &boleto)
{
    // FIRST 1 holds the answer to one slip even when several accounts share the CODIGOBOLETO of
    // the charge, which would otherwise repeat it.
    return consulta(conexao,
                    selecaoCobrancas(QStringLiteral("FIRST 1 ")) +
                        QStringLiteral("WHERE COB.CODIGO = ? AND COB.BOLETO = ?"),
                    {cliente, boleto});
}

std::vector<fb::Row> LinhasBoletosSegundaVia(fb::Attachment &conexao, const QString &inicial, const QString &final)
{
    // Both ends are included, and an initial value greater than the final one selects nothing. The
    // customer as second key settles the order among charges with the same BOLETO.
    return consulta(conexao,
                    selecaoCobrancas(QString()) +
                        QStringLiteral("WHERE COB.BOLETO BETWEEN ? AND ? ORDER BY COB.BOLETO, COB.CODIGO"),
                    {inicial, final});
}

std::vector<fb::Row> LinhasBoletosEmail(fb::Attachment &conexao, const SelecaoBoletosEmail &selecao)
{
    // WHERE already has conditions here, so each later one can simply start with AND. They also
    // drop charges without a customer, since the LEFT JOIN leaves their EMAIL NULL.
    QString sql = selecaoCobrancas(QString()) + QStringLiteral("WHERE (C.EMAIL IS NOT NULL) AND (TRIM(C.EMAIL) <> '') ");
    std::vector<fb::Value> parametros;
    // Only the chosen pair of limits is read; the other is ignored. These branches assign the
    // whole list, so they must come before the class is appended to it.
    if (selecao.porNumero) {
        sql += QStringLiteral("AND (COB.BOLETO BETWEEN ? AND ?) ");
        parametros = {selecao.boletoInicial, selecao.boletoFinal};
    } else {
        sql += QStringLiteral("AND (COB.VENCIMENTO BETWEEN ? AND ?) ");
        parametros = {selecao.vencimentoInicial, selecao.vencimentoFinal};
    }
    // Only an absent class lifts this condition: a class of 0 is searched for as 0.
    if (selecao.classe) {
        sql += QStringLiteral("AND (COB.CLASSECOBRANCA = ?) ");
        parametros.emplace_back(std::int64_t(*selecao.classe));
    }
    return consulta(conexao, sql + QStringLiteral("ORDER BY COB.BOLETO, COB.CODIGO"), parametros);
}

} // namespace dolvero::retaguarda

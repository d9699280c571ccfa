/*
 * Feeds the lines of a price table to a stored procedure, one call a line, inside a single
 * transaction. The class and subclass codes are settled first, since every call carries them, and
 * the registered fraction counts are loaded into a hash that the price calculation consults. All
 * the queries share the one transaction, so a class created here is visible to the calls that
 * follow and is committed or undone along with them. A refused call is counted and shown, and the
 * loop goes on.
 */
#include "backoffice/precos/ImportacaoAbcfarma.h"

#include "backoffice/dados/TDatacliente.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QHash>

namespace dolvero::retaguarda {

// Both the text searched for and the text inserted when nothing is found: with another name here,
// the next reading would no longer find the existing class and would create a second one.
const QString ImportacaoAbcfarma::NomeClasse = QStringLiteral("Medicamentos");
const QString ImportacaoAbcfarma::NomeSubclasse = QStringLiteral("Genérico");

namespace {

// Trailing blanks do not count in the database's comparison of codes.
QString semBrancosFinais(QString codigo)
{
    // "123  " becomes "123"; leading blanks stay. A code of blanks alone ends up empty, which
    // stops the loop.
    while (codigo.endsWith(QLatin1Char(' ')))
        codigo.chop(1);
    return codigo;
}

} // namespace

// The queries take IBTAbcfarma in their constructors, so it has to stay declared before them in
// the class: members are built in the order of declaration. The lookups by name ignore letter case
// and, where several rows share the name, take the lowest code. QFracionamento brings only the
// products with a count above 1.
ImportacaoAbcfarma::ImportacaoAbcfarma(TDatacliente &dm)
    : dm_(dm)
    , IBTAbcfarma(dm.IBDolvero, QStringLiteral("IBTAbcfarma"), fb::TransactionOptions::readWrite(), false)
    , ProcAbcfarma(dm.IBDolvero, IBTAbcfarma, QStringLiteral("ProcAbcfarma"),
                   QStringLiteral("EXECUTE PROCEDURE PROC_ABCFARMA(:SECAOMEDICAMENTOS, :SUBSECAOGENERICO, "
                                  ":CODBARRAS, :CODLABOR, :NOMELABOR, :NOMEPRODUTO, :APRESENTACAO, :PRCUSTO, "
                                  ":LUCRO, :PRVENDA, :PRECOVENDAGLOBAL, :FRACIONAMENTO, :GENERICO, :PRATIVO, "
                                  ":LISTA)"))
    , QSecao(dm.IBDolvero, IBTAbcfarma, QStringLiteral("QSecao"),
             QStringLiteral("SELECT FIRST 1 CODIGO FROM SECAO"), {QStringLiteral("WHERE UPPER(SECAO) = UPPER(:SECAO)")},
             QStringLiteral("ORDER BY CODIGO"))
    , QInsereSecao(dm.IBDolvero, IBTAbcfarma, QStringLiteral("QInsereSecao"),
                   QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (:CODIGO, :SECAO)"))
    , QSubsecao(dm.IBDolvero, IBTAbcfarma, QStringLiteral("QSubsecao"),
                QStringLiteral("SELECT FIRST 1 CODIGO FROM SUBSECAO"),
                {QStringLiteral("WHERE UPPER(NOME) = UPPER(:NOME)")}, QStringLiteral("ORDER BY CODIGO"))
    , QInsereSubsecao(dm.IBDolvero, IBTAbcfarma, QStringLiteral("QInsereSubsecao"),
                      QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (:CODIGO, :NOME, :SECAO)"))
    , QFracionamento(dm.IBDolvero, IBTAbcfarma, QStringLiteral("QFracionamento"),
                     QStringLiteral("SELECT CODIGO, FRACIONAMENTO FROM PRODUTOS"),
                     {QStringLiteral("WHERE FRACIONAMENTO > 1")})
{
}

// Serves both lookups, which differ only in the query and the parameter's name. The result is
// empty when no row matches and also when the row's CODIGO is null; the callers then create the
// row.
std::optional<std::int64_t> ImportacaoAbcfarma::codigoPorNome(Consulta &consulta, const QString &parametro,
                                                              const QString &nome)
{
    // Closed before the parameter changes, so that the query opens again with the new name.
    consulta.fecha();
    consulta.parametro(parametro, nome);
    consulta.abre();
    std::optional<std::int64_t> codigo;
    if (const fb::Row *linha = consulta.linhaAtual())
        codigo = linha->integer(QStringLiteral("CODIGO"));
    consulta.fecha();
    return codigo;
}

std::int64_t ImportacaoAbcfarma::codigoClasse()
{
    if (const auto codigo = codigoPorNome(QSecao, QStringLiteral("SECAO"), NomeClasse))
        return *codigo;
    // The code is drawn before the insert because it is needed twice: as the new row's key and as
    // the result.
    const std::int64_t codigo = dm_.AutoIncremento(QStringLiteral("GEN_SECAO_ID"));
    QInsereSecao.parametro(QStringLiteral("CODIGO"), codigo);
    QInsereSecao.parametro(QStringLiteral("SECAO"), NomeClasse);
    QInsereSecao.executa();
    return codigo;
}

std::int64_t ImportacaoAbcfarma::codigoSubclasse(std::int64_t classe)
{
    // Searched by name alone: a "Genérico" that already exists under another class is used as it
    // is. `classe` matters only for a row created below.
    if (const auto codigo = codigoPorNome(QSubsecao, QStringLiteral("NOME"), NomeSubclasse))
        return *codigo;
    const std::int64_t codigo = dm_.AutoIncremento(QStringLiteral("GEN_SUBSECAO_ID"));
    QInsereSubsecao.parametro(QStringLiteral("CODIGO"), codigo);
    QInsereSubsecao.parametro(QStringLiteral("NOME"), NomeSubclasse);
    QInsereSubsecao.parametro(QStringLiteral("SECAO"), classe);
    QInsereSubsecao.executa();
    return codigo;
}

bool ImportacaoAbcfarma::importa(const std::vector<LinhaAbcfarma> &linhas, OpcaoPreco opcao, int *recusadas)
{
    if (recusadas)
        *recusadas = 0;
    // Started before the codes are looked up, as codigoClasse and codigoSubclasse may already
    // insert. The object lives until the function returns.
    TransacaoExplicita transacao = dm_.IniciarTransacao(ProcAbcfarma);
    const std::int64_t secao = codigoClasse();
    // Needs the class's code, so it comes second. Both are settled even when `linhas` is empty.
    const std::int64_t subsecao = codigoSubclasse(secao);

    // The registered fraction counts, read once instead of once a line.
    QHash<QString, int> fracionados;
    QFracionamento.fecha();
    QFracionamento.abre();
    // The keys are trimmed here just as in the lookup below; trimming one side only would miss
    // codes stored with padding. Should two codes become equal, the later row replaces the
    // earlier.
    for (const fb::Row &linha : QFracionamento.linhas())
        fracionados.insert(semBrancosFinais(linha.string(QStringLiteral("CODIGO"))),
                           int(linha.integer(QStringLiteral("FRACIONAMENTO")).value_or(0)));
    QFracionamento.fecha();
    // Captures the hash by reference, so it must not be used after this function ends. No value
    // means only that no count above 1 is registered: an unknown product and one with a count of 1
    // look the same.
    const FracionamentoCadastrado fracionamento = [&fracionados](const QString &codigo) -> std::optional<int> {
        const auto achado = fracionados.constFind(semBrancosFinais(codigo));
        if (achado == fracionados.cend())
            return std::nullopt;
        return *achado;
    };

    const int total = int(linhas.size());
    int feitas = 0;
    for (const LinhaAbcfarma &linha : linhas) {
        const ValoresAbcfarma valores = calculaValoresAbcfarma(linha, opcao, fracionamento);
        // The same prepared query serves every line, so each parameter is set anew; one left out
        // would keep the value of the line before.
        ProcAbcfarma.parametro(QStringLiteral("SECAOMEDICAMENTOS"), secao);
        ProcAbcfarma.parametro(QStringLiteral("SUBSECAOGENERICO"), subsecao);
        ProcAbcfarma.parametro(QStringLiteral("CODBARRAS"), linha.codBarras);
        ProcAbcfarma.parametro(QStringLiteral("CODLABOR"), linha.codLabor);
        ProcAbcfarma.parametro(QStringLiteral("NOMELABOR"), linha.nomeLabor);
        ProcAbcfarma.parametro(QStringLiteral("NOMEPRODUTO"), linha.nomeProduto);
        ProcAbcfarma.parametro(QStringLiteral("APRESENTACAO"), linha.apresentacao);
        ProcAbcfarma.parametro(QStringLiteral("PRCUSTO"), fb::toValue(valores.prCusto));
        ProcAbcfarma.parametro(QStringLiteral("LUCRO"), fb::toValue(valores.lucro));
        ProcAbcfarma.parametro(QStringLiteral("PRVENDA"), fb::toValue(valores.prVenda));
        ProcAbcfarma.parametro(QStringLiteral("PRECOVENDAGLOBAL"), fb::toValue(valores.precoVendaGlobal));
        ProcAbcfarma.parametro(QStringLiteral("FRACIONAMENTO"), std::int64_t(valores.fracionamento));
        ProcAbcfarma.parametro(QStringLiteral("GENERICO"), linha.generico);
        ProcAbcfarma.parametro(QStringLiteral("PRATIVO"), linha.prAtivo);
        ProcAbcfarma.parametro(QStringLiteral("LISTA"), linha.lista);
        try {
            // Only the call itself is guarded. An exception from the calculation or from setting a
            // parameter leaves the function before the commit.
            ProcAbcfarma.executa();
        } catch (const std::exception &erro) {
            // The database undid this call alone; the others stand.
            if (recusadas)
                ++*recusadas;
            showError(ModuloDados::mensagemFalha(dm_.mensagensFalha(), false, exceptionText(erro)));
        }
        // Refused lines count as done too, so the progress reaches the total: 3 lines with 1
        // refused end at 3 of 3, with `recusadas` at 1.
        ++feitas;
        if (progresso)
            progresso(feitas, total);
    }
    // `recusadas` keeps its count even when this returns false.
    return dm_.FinalizarTransacao(ProcAbcfarma, true, false);
}

} // namespace dolvero::retaguarda

/*
 * Reads a price class's stored prices, checks them and passes them on to products, by column copy
 * or through the database. Each route that writes to stored products first reads the class afresh
 * with lePrecosClasse, so what is judged is the stored row and not a dataset on screen.
 * AtribuiClassePrecos ends by calling PropagaClassePrecos inside its own transaction. The routines
 * given qexec replace its statement text and parameters, so a caller cannot keep a query open on
 * it across these calls.
 */
#include "backoffice/catalogo/ClassePrecos.h"

#include "backoffice/catalogo/ComandoLivre.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/fb/FbError.h"
#include "common/janelas/CursorEspera.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

namespace dolvero::retaguarda {

namespace {

// The class's stored prices checked; a class that does not exist is refused.
std::optional<FalhaCadastro> verificaClasse(Consulta &qexec, std::int64_t classe)
{
    const std::optional<PrecosCatalogo> precos = lePrecosClasse(qexec, classe);
    if (!precos)
        return FalhaCadastro{QStringLiteral("Nenhuma classe de preços foi selecionada!!!"), QStringLiteral("CODIGO")};
    return VerificaPrecos(*precos);
}

} // namespace

std::optional<PrecosCatalogo> lePrecosClasse(Consulta &qexec, std::int64_t classe)
{
    defineComando(qexec, QStringLiteral("SELECT PRECOCUSTO, LUCRO, PRECOVENDA, DESCPROMVISTA, DESCPROMPRAZO,"
                                        " PRECOPROMVISTA, PRECOPROMPRAZO FROM CLASSEPRECOS WHERE CODIGO = :CODIGO"));
    qexec.parametro(QStringLiteral("CODIGO"), classe);
    qexec.abre();
    // The prices are copied out before fecha, because the row is read through the open statement.
    std::optional<PrecosCatalogo> precos;
    if (!qexec.vazia())
        precos = PrecosCatalogo::deLinha(qexec);
    qexec.fecha();
    return precos;
}

std::optional<FalhaCadastro> VerificaClassePrecos(const Consulta &classes)
{
    return VerificaPrecos(PrecosCatalogo::deLinha(classes));
}

std::optional<FalhaCadastro> PropagaClassePrecos(Consulta &qexec, std::int64_t classe)
{
    if (auto falha = verificaClasse(qexec, classe))
        return falha;
    // Sets the code to itself on purpose: no value changes, but the update is what makes the
    // database copy the prices. Dropping it as a no-op would leave the products with their old
    // prices.
    defineComando(qexec, QStringLiteral("UPDATE CLASSEPRECOS SET CODIGO = CODIGO WHERE CODIGO = :CODIGO"));
    qexec.parametro(QStringLiteral("CODIGO"), classe);
    qexec.executa();
    return std::nullopt;
}

void CopiaClasseParaProduto(const Consulta &classes, Consulta &produtos)
{
    // Source column first, product column second; only the two promotion dates are named
    // differently in the two tables.
    static const std::pair<const char *, const char *> colunas[] = {
        {"PRECOCUSTO", "PRECOCUSTO"},         {"LUCRO", "LUCRO"},
        {"PRECOVENDA", "PRECOVENDA"},         {"DATAINICIOPROM", "INICIOPROM"},
        {"DATAFINALPROM", "FINALPROM"},       {"DESCPROMVISTA", "DESCPROMVISTA"},
        {"PRECOPROMVISTA", "PRECOPROMVISTA"}, {"DESCPROMPRAZO", "DESCPROMPRAZO"},
        {"PRECOPROMPRAZO", "PRECOPROMPRAZO"},
    };
    for (const auto &[daClasse, doProduto] : colunas)
        produtos.setCampo(QLatin1String(doProduto), classes.campo(QLatin1String(daClasse)));
}

QString PerguntaAtribuicaoClasse(int quantidade)
{
    return QStringLiteral("Confirma o cadastramento da classe de preços para o(s) %1 produto(s) selecionado(s)???")
        .arg(quantidade);
}

bool AtribuiClassePrecos(TDatacliente &dm, Consulta &produtos, std::int64_t classe)
{
    if (!produtos.aberta() || produtos.vazia()) {
        showNotice(MensagemNenhumProdutoSelecionado);
        return false;
    }
    // Refused before the transaction starts, so there is nothing to undo on this path.
    if (const auto falha = verificaClasse(dm.QExec, classe)) {
        showNotice(falha->mensagem);
        return false;
    }

    CursorEspera espera;
    const int lembrada = produtos.posicao();
    auto transacao = dm.IBTReadWrite.inicia();
    try {
        for (int linha = 0; linha < produtos.quantidade(); ++linha) {
            produtos.move(linha);
            produtos.edita();
            produtos.setCampo(QStringLiteral("CLASSEPRECO"), classe);
            // A refused post becomes an exception, so it takes the same rollback path as a
            // database error: if the second of three products fails, the first loses its new class
            // too.
            if (!produtos.grava())
                throw fb::FbError(QStringLiteral("O produto %1 não recebeu a classe de preços.")
                                      .arg(fb::toText(produtos.campo(QStringLiteral("CODIGO"))).value_or(QString())));
        }
        // Checked again in this transaction: the class may have changed since.
        if (const auto falha = PropagaClassePrecos(dm.QExec, classe))
            throw fb::FbError(falha->mensagem);
        transacao.confirma();
    } catch (const std::exception &erro) {
        // The failing row may still be in edit, so that edit is dropped before the rollback and
        // the new read.
        if (produtos.editando())
            produtos.cancela();
        transacao.desfaz();
        // Rows posted before the failure still hold the new class in the dataset; reading again
        // brings back the stored values.
        produtos.atualiza();
        produtos.move(lembrada);
        showError(ModuloDados::mensagemFalha(dm.mensagensFalha(), false, exceptionText(erro)));
        return false;
    }
    produtos.atualiza();
    produtos.move(lembrada);
    return true;
}

} // namespace dolvero::retaguarda

// The picture of the bank accounts' register for the README, rendered
// offscreen from the real window, at the size it opens with, over a test
// shop with three accounts.
//
//     build/tests/backoffice/cobranca/render_bancos docs

#include "backoffice/cobranca/MontaBoleto.h"
#include "backoffice/cobranca/TBanco.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/Consulta.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"

using namespace dolvero;

// The locals are destroyed in reverse order: the form goes before the data module it was given,
// and that before the scratch folder and the database.
int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);
    test::ShopDatabase db;
    // The only account with its slip fields filled, so it is the one to show. The layout name is
    // bound from the constant of MontaBoleto.h and not typed here, so the row follows if that text
    // changes.
    db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, AGENCIA, CODIGOBOLETO, CEDENTE, CNPJ,"
                              " VALORBOLETO, VALORMINIMO, LAYOUTBANCO, LAYOUTRETORNO, CODIGOCEDENTE, DIRETORIORECEPCAO,"
                              " EXTENSAORECEPCAO, MENSAGEM1, MENSAGEM2) VALUES (104, '00123-4', 'CAIXA ECONOMICA',"
                              " '0287', 104, 'DROGARIA BOA SAUDE LTDA', '12.345.678/0001-95', 2.50, 10, ?,"
                              " 'LAYOUT PADRÃO CNAB 240', '0987654321', '/home/loja/retorno', 'RET',"
                              " 'Não receber após 30 dias do vencimento.', 'Após o vencimento, multa de 2%.')"),
               {retaguarda::LayoutCaixaSemRegistro});
    // This account and the next only give the register more rows; their remaining columns are not
    // set.
    db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, AGENCIA, CODIGOBOLETO)"
                              " VALUES (1, '45678-9', 'BANCO DO BRASIL', '3344', 1)"));
    db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, AGENCIA, CODIGOBOLETO)"
                              " VALUES (237, '0098765-1', 'BRADESCO', '1290', 237)"));

    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    // Connected before the form is built on it.
    db.connect(dm);

    retaguarda::TBanco form(dm);
    form.show();
    // Moves to account 104 by its code, whatever order the query returns the rows in.
    form.consulta().localiza(QStringLiteral("CODIGO"), 104);
    // A picture that could not be saved gives exit status 1, which a calling script can test.
    return retrato.grava(form, QStringLiteral("cadastro-bancos.png")) ? 0 : 1;
}

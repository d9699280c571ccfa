// A picture of the invoice registration for the README, rendered offscreen
// from the real form, at the size it opens with, over a test shop with an
// entry of two items being typed at terminal 1 (one of them waiting to be
// confirmed).
//
//     build/tests/backoffice/notasfiscais/render_cadastra_nota docs

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/notasfiscais/TFrmCadastraNota.h"
#include "common/consulta/Consulta.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>

using namespace dolvero;

// The rows are written before the module and the form exist, so the form opens on a finished
// entry. The objects are destroyed in reverse order of declaration: the form goes before the
// module it works on, and the module before its folder and database. The exit code is 0 only if
// the picture was written.
int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);

    test::ShopDatabase db;
    db.execute(QStringLiteral("UPDATE PADRAO SET ESTADO = 'SP'"));
    // Terminal 1, the one the module is placed on further down; the entry's header and items carry
    // the same CAIXA.
    db.execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (1, 'HD1')"));
    // Type 1 is the one the entry's header refers to in CONFIGURACAONOTA.
    db.execute(QStringLiteral("INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR,"
                              " ALTERARESTOQUE, TIPOPRECO, PERMITIRALTERACAOPRECO, CFOPMESMOESTADO,"
                              " CFOPSTMESMOESTADO, CFOPOUTROESTADO, CFOPSTOUTROESTADO)"
                              " VALUES (1, 'COMPRA PARA REVENDA', 'E', 'T', 'Y', 'C', 'Y', 1102, 1403, 2102, 2403)"));
    // The cost is that of one fraction: the entry buys the pack at 8.50, and 8.50 over 10
    // fractions is 0.85.
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, UNIDADE, PRECOCUSTO, PRECOVENDA,"
                              " TRIBUTACAO, FRACIONAMENTO) VALUES ('7891000100103', 'DIPIRONA', '500MG 10 COMP', 'CX',"
                              " 0.85, 2.10, 'Substituição Tributária', 10)"));
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, UNIDADE, PRECOCUSTO, PRECOVENDA,"
                              " TRIBUTACAO, FRACIONAMENTO) VALUES ('7896004700014', 'SORO FISIOLOGICO', '500ML', 'UN',"
                              " 3.40, 6.90, 'Isenta', 1)"));
    // The total of 119.00 is the sum of the two items below, 85.00 and 34.00, with no discount,
    // tax or freight. The supplier's state, PR, differs from the shop's SP.
    db.execute(QStringLiteral("INSERT INTO AUXDADOSNOTA (CAIXA, ITEM, DATA, DATAEMISSAO, CPFCNPJ, ESTADO, NOME,"
                              " CONFIGURACAONOTA, MODELONOTAFISCAL, SERIENOTAFISCAL, NUMERONOTAFISCAL,"
                              " TOTALPRODUTOSNOTA, DESCONTONOTA, VALORIPINOTA, BASECALCULOICMSNOTA, VALORICMSNOTA,"
                              " BASECALCULOICMSSTNOTA, VALORICMSSTNOTA, SEGUROSNOTA, FRETENOTA, OUTROSNOTA,"
                              " TOTALGERALNOTA, RESSARCIMENTO, COMPLEMENTO) VALUES (1, 1, CURRENT_DATE, CURRENT_DATE,"
                              " '04.252.011/0001-10', 'PR', 'DISTRIBUIDORA PARANA', 1, '55', '1', 4821, 119.00, 0, 0,"
                              " 0, 0, 0, 0, 0, 0, 0, 119.00, 0, 0)"));
    // 10 packs at 8.50 make 85.00; CHECADO 'OK' marks this item as confirmed.
    db.execute(QStringLiteral("INSERT INTO AUXCADASTRANOTA (CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE,"
                              " FRACIONAMENTO, UNIDADE, CHECADO, VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, IDENTIFICADO,"
                              " TRIBUTACAO, IPI, CST, BC, ICMS) VALUES (1, 1, '7891000100103', 'DIPIRONA 500MG 10 COMP',"
                              " 10, 10, 'CX', 'OK', 8.50, 85.00, 0, 85.00, 'SIM', 'Substituição Tributária', 0, '060',"
                              " 0, 0)"));
    // 10 units at 3.40 make 34.00; 'XX' in place of 'OK' makes this the item still waiting to be
    // confirmed.
    db.execute(QStringLiteral("INSERT INTO AUXCADASTRANOTA (CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE,"
                              " FRACIONAMENTO, UNIDADE, CHECADO, VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, IDENTIFICADO,"
                              " TRIBUTACAO, IPI, CST, BC, ICMS) VALUES (1, 2, '7896004700014', 'SORO FISIOLOGICO 500ML',"
                              " 10, 1, 'UN', 'XX', 3.40, 34.00, 0, 34.00, 'SIM', 'Isenta', 0, '040', 0, 0)"));

    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    db.connect(dm);
    dm.TBKSAut.abre();
    // The form receives nothing but the module, so the terminal has to be chosen on it before the
    // form is built.
    dm.TBKSAut.localiza(QStringLiteral("CAIXA"), std::int64_t(1));

    retaguarda::TFrmCadastraNota form(dm);
    form.show();
    // Done after the form is shown, so the picture has the last row of the list as the current
    // one.
    form.TBAuxCadNota.ultimo();
    return retrato.grava(form, QStringLiteral("cadastro-notas-fiscais.png")) ? 0 : 1;
}

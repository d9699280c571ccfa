// The picture of the product register for the README, rendered offscreen
// from the real form over a test shop with a few products.
//
//     build/tests/backoffice/catalogo/render_produtos docs

#include "backoffice/catalogo/TCadProduto.h"
#include "backoffice/dados/TDatacliente.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"

#include <QApplication>
#include <QTabWidget>

using namespace dolvero;

// Fills the test shop first and opens the form second, so the register loads rows that already
// exist. The exit status comes from the picture alone: 0 when it was written, 1 otherwise.
int main(int argc, char **argv)
{
    // Comes before the form because Qt needs its application object before the first widget is
    // built, and nothing else in main receives argc and argv.
    test::Retrato retrato(argc, argv);

    test::ShopDatabase db;
    // Laboratories, classes and subclasses go in ahead of the products, which refer to them by
    // these codes: the soap, for example, points to laboratory 3, class 2 and subclass 20.
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (1, 'LAB. SANTA LUZIA')"));
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (2, 'FARMOQUIMICA CENTRAL')"));
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (3, 'HIGIENE BRASIL')"));
    db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (1, 'MEDICAMENTOS')"));
    db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (2, 'PERFUMARIA')"));
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (10, 'GENERICOS', 1)"));
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (11, 'ETICOS', 1)"));
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (20, 'HIGIENE PESSOAL', 2)"));
    // Numbers are kept as text with a decimal point and converted by the casts in the INSERT, so
    // no price passes through binary floating point.
    struct Produto
    {
        const char *codigo, *nome, *apresentacao, *unidade, *custo, *lucro, *venda, *tributacao, *aliquota, *estoque;
        int laboratorio, secao, subsecao;
        const char *ncm, *lista;
    };
    // Cost, margin and price must agree in each row: 2.10 with a margin of 90 is 2.10 x 1.90 =
    // 3.99, and 9.80 with 62.2449 comes to 15.90.
    const Produto produtos[] = {
        {"7896004700014", "DIPIRONA SODICA 500MG", "10 COMPRIMIDOS", "CX", "2.10", "90", "3.99", "Substituição Tributária",
         "0", "48", 1, 1, 10, "30049099", "N"},
        {"7896004700021", "PARACETAMOL 750MG", "20 COMPRIMIDOS", "CX", "3.40", "75", "5.95", "Substituição Tributária", "0",
         "35", 1, 1, 10, "30049099", "N"},
        {"7896181900125", "AMOXICILINA 500MG", "21 CAPSULAS", "CX", "9.80", "62.2449", "15.90", "Isenta", "0", "12", 2,
         1, 11, "30041012", "+"},
        {"7891024130018", "SABONETE GLICERINADO 90G", "", "UN", "1.20", "120", "2.64", "Base de Cálculo Integral", "18",
         "60", 3, 2, 20, "34011190", "O"},
        {"7896714200150", "SORO FISIOLOGICO 0,9%", "500ML", "FR", "2.75", "80", "4.95", "Isenta", "0", "22", 2, 1, 11,
         "30049099", "N"},
    };
    // The parameters follow the order of the question marks; reduction, minimum and ideal stock,
    // fractioning, commission and own manufacture are constants inside the statement.
    for (const Produto &p : produtos) {
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, UNIDADE, PRECOCUSTO, LUCRO,"
                                  " PRECOVENDA, TRIBUTACAO, ALIQUOTA, BASECALCULO, ESTOQUEATUAL, ESTOQUEMINIMO,"
                                  " ESTOQUEIDEAL, LABORATORIO, SECAO, SUBSECAO, NCM, LISTA, FRACIONAMENTO, COMISSAO,"
                                  " FABRICACAOPROPRIA)"
                                  " VALUES (?, ?, ?, ?, CAST(? AS NUMERIC(15,4)), CAST(? AS NUMERIC(15,4)),"
                                  " CAST(? AS NUMERIC(15,4)), ?, CAST(? AS NUMERIC(15,4)), 0, CAST(? AS NUMERIC(15,3)),"
                                  " 5, 30, ?, ?, ?, ?, ?, 1, 2, 'N')"),
                   {QString::fromUtf8(p.codigo), QString::fromUtf8(p.nome), QString::fromUtf8(p.apresentacao),
                    QString::fromUtf8(p.unidade), QString::fromLatin1(p.custo), QString::fromLatin1(p.lucro),
                    QString::fromLatin1(p.venda), QString::fromUtf8(p.tributacao), QString::fromLatin1(p.aliquota),
                    QString::fromLatin1(p.estoque), std::int64_t(p.laboratorio), std::int64_t(p.secao),
                    std::int64_t(p.subsecao), QString::fromLatin1(p.ncm), QString::fromLatin1(p.lista)});
    }

    // Declared before the data module that uses its path, so it is destroyed after it.
    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    db.connect(dm);

    retaguarda::TCadProduto form(dm);
    form.resize(980, 780);
    form.show();
    // The soap is the one product here taxed on the full base, at 18, so the picture is taken with
    // a tax rate to show.
    form.TBProdutos.localiza(QStringLiteral("CODIGO"), QStringLiteral("7891024130018"));
    return retrato.grava(form, QStringLiteral("cadastro-produtos.png")) ? 0 : 1;
}

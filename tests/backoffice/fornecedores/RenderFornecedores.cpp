// A picture of the supplier register for the README, rendered offscreen from
// the real form, at the size it opens with, over a test shop with a few
// suppliers.
//
//     build/tests/backoffice/fornecedores/render_fornecedores docs

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/fornecedores/TFornecedor.h"
#include "common/consulta/Consulta.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"

using namespace dolvero;

// Puts three suppliers into a test shop, opens the real register over it and saves a picture of
// the form as cadastro-fornecedores.png. The rows go in before the form is built, and the data
// module is connected to the shop's database before the form receives it. The exit status is 0
// when the picture was written and 1 when it was not, so a build step can tell.
int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);

    test::ShopDatabase db;
    struct Fornecedor
    {
        std::int64_t codigo;
        const char *razao, *nome, *estado, *cgc, *ie, *endereco, *bairro, *cidade, *cep, *telefone, *email;
    };
    // One supplier for each shape of CGC: a CNPJ of digits, a CNPJ with letters and a CPF of 11
    // digits, the last with ISENTO as its registration.
    const Fornecedor fornecedores[] = {
        {1, "Distribuidora de Medicamentos Paulista Ltda", "DIMEPA", "SP", "11222333000181", "110.042.490.114",
         "Av. das Indústrias, 1500", "Jardim do Trevo", "Campinas", "13030-000", "(19)3232-0000",
         "pedidos@dimepa.com.br"},
        {2, "Laboratório Serra Azul S/A", "SERRA AZUL", "MG", "12ABC34501DE35", "062.307.904/0081",
         "Rua Ouro Preto, 88", "Centro", "Belo Horizonte", "30110-000", "(31)3201-4400", "vendas@serraazul.com.br"},
        {3, "Joana Ribeiro", "JOANA RIBEIRO MANIPULAÇÃO", "SP", "52998224725", "ISENTO", "Rua das Paineiras, 45",
         "Cambuí", "Campinas", "13025-010", "(19)3251-7788", "joana@ribeiro.com.br"},
    };
    // Thirteen values are bound for fourteen columns, as EXTERIOR is the literal 'N'. Supplier 2
    // alone gets an observation; the others get a null.
    for (const Fornecedor &f : fornecedores)
        db.execute(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOCIAL, NOME, ESTADO, CGC, INSCRICAOESTADUAL,"
                                  " ENDERECO, BAIRRO, CIDADE, CEP, TELEFONE, EMAIL, EXTERIOR, OBSERVACAO)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?)"),
                   {f.codigo, QString::fromUtf8(f.razao), QString::fromUtf8(f.nome), QString::fromUtf8(f.estado),
                    QString::fromUtf8(f.cgc), QString::fromUtf8(f.ie), QString::fromUtf8(f.endereco),
                    QString::fromUtf8(f.bairro), QString::fromUtf8(f.cidade), QString::fromUtf8(f.cep),
                    QString::fromUtf8(f.telefone), QString::fromUtf8(f.email),
                    f.codigo == 2 ? fb::Value(QStringLiteral("Pedidos às segundas e quintas.")) : fb::Value()});

    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    db.connect(dm);

    retaguarda::TFornecedor form(dm);
    form.show();
    // The picture shows the supplier with the letters in its CNPJ and the observation.
    form.consulta().localiza(QStringLiteral("NOME"), QStringLiteral("SERRA AZUL"));
    return retrato.grava(form, QStringLiteral("cadastro-fornecedores.png")) ? 0 : 1;
}

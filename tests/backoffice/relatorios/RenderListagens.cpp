// Two reports of the back office for the README, printed from their forms
// over a test shop as "Laser ou Tinta" previews them, written as PDF, then
// drawn as PNG by pdftoppm (poppler-utils): the price list of a class and
// the customers' debts, the top of their first page.
//
//     build/tests/backoffice/relatorios/render_listagens docs

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/TDebClientes.h"
#include "backoffice/relatorios/TListaProdutos.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/processo/Clock.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"

#include <QCheckBox>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// The forms' laser layouts, as "Imprimir" makes them.
struct ListaPrecos : TListaProdutos
{
    using TListaProdutos::relatorioLaser;
    using TListaProdutos::TListaProdutos;
};

// The using-declarations let main build the form and call relatorioLaser() directly, with no
// button pressed and no preview to answer.
struct Debitos : TDebClientes
{
    using TDebClientes::relatorioLaser;
    using TDebClientes::TDebClientes;
};

// Each report goes through the same relatorio.pdf in the temporary folder. That works because
// QProcess::execute waits for pdftoppm to finish, so the PDF has been read before the next call
// overwrites it. The result is true only when pdftoppm exits with 0.
bool desenha(const Relatorio &relatorio, const QTemporaryDir &pasta, const test::Retrato &retrato, const char *nome)
{
    const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
    relatorio.salvaPdf(pdf);
    // At 80 dots per inch, a crop height of 260 pixels keeps 260 / 80 = 3.25 inches, about 82 mm,
    // from the top of the page. With -singlefile only the first page is drawn and no page number
    // is added to the output name.
    const int resultado = QProcess::execute(
        QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                     QStringLiteral("-H"), QStringLiteral("260"), QStringLiteral("-singlefile"), pdf, retrato.arquivo(QString::fromLatin1(nome))});
    // A negative value comes from QProcess itself: -2 when the program could not be started, -1
    // when it crashed.
    if (resultado != 0)
        std::fprintf(stderr, "pdftoppm failed (%d)\n", resultado);
    return resultado == 0;
}

} // namespace

// The shop is filled first, then the forms are built over it and their layouts drawn. The exit
// code is 0 only when both pictures were made, so a build step can rely on it.
int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);
    // The due dates below are counted from this day rather than the real one, so the same
    // instalments are overdue in every run.
    Clock::Fixed relogio(QDateTime(QDate(2026, 3, 20), QTime(16, 45)));
    test::ShopDatabase db;
    // The products below refer to this class and these laboratories by code, so both must exist
    // under exactly these numbers.
    db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (1, 'MEDICAMENTOS')"));
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (15001, 'EMS')"));
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (15002, 'MEDLEY')"));
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (15003, 'NEO QUIMICA')"));
    struct Produto
    {
        // Prices are kept as decimal text and cast to NUMERIC in the statement, which avoids
        // binary rounding. A null promocao means the product has no promotional price and is
        // stored as NULL, not as zero.
        const char *codigo, *nome, *apresentacao, *venda, *promocao;
        int laboratorio;
    };
    const Produto produtos[] = {
        {"7896004700017", "AMOXICILINA 500MG", "CAPS C/21", "32.90", nullptr, 15001},
        {"7896422503054", "DIPIRONA SODICA 500MG", "CPR C/10", "4.49", "3.99", 15003},
        {"7896261000073", "DORFLEX", "CPR C/36", "19.90", nullptr, 15002},
        {"7896004713345", "IBUPROFENO 600MG", "CPR C/20", "14.75", nullptr, 15001},
        {"7896181900125", "LORATADINA 10MG", "CPR C/12", "12.30", "10.90", 15002},
        {"7896714200104", "OMEPRAZOL 20MG", "CAPS C/28", "21.60", nullptr, 15003},
        {"7896004703490", "PARACETAMOL 750MG", "CPR C/20", "6.99", nullptr, 15001},
        {"7896422501173", "SIMETICONA 40MG", "CPR C/20", "8.40", nullptr, 15003},
    };
    // Every product gets class 1, the one chosen in the form further down, so all eight qualify
    // for the list by class. A product added with another class would need its own row in SECAO.
    for (const Produto &p : produtos)
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, UNIDADE, PRECOVENDA, "
                                  "PRECOPROMVISTA, ESTOQUEATUAL, SECAO, LABORATORIO) VALUES (?, ?, ?, 'UN', "
                                  "CAST(? AS NUMERIC(15,4)), CAST(? AS NUMERIC(15,4)), 12, 1, ?)"),
                   {QString::fromLatin1(p.codigo), QString::fromLatin1(p.nome), QString::fromLatin1(p.apresentacao),
                    QString::fromLatin1(p.venda), p.promocao ? fb::Value(QString::fromLatin1(p.promocao)) : fb::Value(),
                    std::int64_t(p.laboratorio)});
    struct Cliente
    {
        int codigo;
        const char *nome, *endereco, *telefone;
        std::vector<std::pair<int, const char *>> parcelas; // days from today, amount
    };
    // The offsets mix overdue and future instalments: customer 12 has two overdue, while customer
    // 21 has two still to come. Names and addresses contain accents, which is why they are read as
    // UTF-8 below.
    const Cliente clientes[] = {
        {12, "MARIA APARECIDA DA SILVA", "RUA DAS PAINEIRAS, 120", "(19) 3251-4470", {{-40, "57.80"}, {-10, "57.80"}}},
        {15, "JOSÉ CARLOS PEREIRA", "AV. BRASIL, 1450 AP 32", "(19) 3242-1188", {{-3, "112.45"}}},
        {21, "ANA LÚCIA MOREIRA", "RUA SETE DE SETEMBRO, 18", "(19) 3871-0925", {{5, "36.90"}, {35, "36.90"}}},
        {34, "ROBERTO ALVES NUNES", "RUA DOM PEDRO II, 77", "(19) 3232-5501", {{-65, "248.00"}}},
    };
    for (const Cliente &c : clientes) {
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, ENDERECORESIDENCIAL, TELEFONERESIDENCIAL) "
                                  "VALUES (?, ?, ?, ?)"),
                   {std::int64_t(c.codigo), QString::fromUtf8(c.nome), QString::fromUtf8(c.endereco),
                    QString::fromLatin1(c.telefone)});
        // The amount is written both as the value and as what remains, so each instalment is
        // wholly unpaid. With today at 20 March 2026, an offset of -40 falls due on 8 February and
        // one of 35 on 24 April.
        for (const auto &[dias, valor] : c.parcelas)
            db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, VENCIMENTO, VALOR, VALORRESTANTE, "
                                      "MULTA) VALUES (?, ?, CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)), 0)"),
                       {std::int64_t(c.codigo), Clock::today().addDays(dias), QString::fromLatin1(valor),
                        QString::fromLatin1(valor)});
    }

    // One folder serves as the data module's program folder and as the place for the PDF. It is
    // declared before the module and the forms, so it is removed only after they are destroyed.
    QTemporaryDir pasta;
    TDatacliente dm(pasta.path());
    // The connection is made before either form is constructed, since both are given this data
    // module.
    db.connect(dm);
    ListaPrecos lista(dm);
    // The option for a class is checked before the class is picked in its list. The text must
    // match the name inserted into SECAO above.
    lista.RBClasse->setChecked(true);
    lista.ComboClasse->escolheTexto(QStringLiteral("MEDICAMENTOS"));
    Debitos debitos(dm);
    // The && stops at the first failure: if the price list cannot be drawn, the debts are not
    // attempted and the program exits with 1.
    const bool feito = desenha(lista.relatorioLaser(), pasta, retrato, "lista-precos")
                       && desenha(debitos.relatorioLaser(), pasta, retrato, "debito-clientes");
    return feito ? 0 : 1;
}

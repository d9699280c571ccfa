// Editing through the back office's shared datasets as the registers do:
// the row saved stays the one shown, a failure after a commit does not undo
// the post, a rollback leaves only committed values on the grid, Novo and
// Grava read nothing more of the search, and every bound control hands over
// what the program put in it.

#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/clientes/ConsultasClientes.h"
#include "backoffice/financeiro/ConsultasFinanceiro.h"
#include "common/cadastro/FormularioCadastro.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "common/janelas/HandlerGuard.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// What the program's error handler received while it lives.
class ErrosRelatados
{
public:
    // The handler keeps `this`, so the object must not move while it is installed. `textos` is
    // declared before `anterior_` and therefore exists by the time an error can arrive.
    ErrosRelatados()
        : anterior_(setErrorHandler([this](QObject *, const std::exception &erro) { textos.push_back(exceptionText(erro)); }))
    {
    }
    // Puts the earlier handler back before `textos` is destroyed, so no late error reaches a dead
    // list.
    ~ErrosRelatados() { setErrorHandler(anterior_); }

    std::vector<QString> textos;

private:
    // What `setErrorHandler` returned, kept so that these objects can be nested.
    ErrorHandler anterior_;
};

// Adds bulk rows and a two-column reading of the database to the shared fixture.
class EdicaoNoModulo : public test::ModuloRetaguarda
{
protected:
    // Rows of a table put in at once by the administrator: `valores(i)` for i = 1..n.
    void insere(const QString &sql, int n, const std::function<std::vector<fb::Value>(int)> &valores)
    {
        // Uses a connection of its own and one prepared statement for all the rows. The commit
        // comes after the last one, so a row that fails leaves none of them committed.
        fb::Attachment admin = db.connectAdmin();
        fb::Transaction tra(admin);
        fb::Statement comando = admin.prepare(tra, sql);
        for (int i = 1; i <= n; ++i) {
            comando.bind(valores(i));
            comando.execute(tra);
        }
        tra.commit();
    }

    // Gives one text per row, the first two columns joined by a space, as in "AGUA R". The query
    // must therefore select at least two.
    QStringList colunaDoBanco(const QString &sql)
    {
        QStringList textos;
        for (const fb::Row &linha : db.query(sql))
            textos << QStringList{fb::displayText(linha[0]), fb::displayText(linha[1])}.join(QLatin1Char(' '));
        return textos;
    }
};

TEST_F(EdicaoNoModulo, TheRowSavedStaysCurrentWithItsComputedColumnsAndTheNextEditChangesIt)
{
    insere(QStringLiteral("INSERT INTO LANCAMENTOSFINANCEIROS (CODIGO, NOME, TIPO) VALUES (?, ?, 'D')"), 3, [](int i) {
        // `i` starts at 1, hence `i - 1`: the rows are 101 BANCO, 102 LUZ and 103 TELEFONE. The
        // count passed above must not exceed the names here.
        static const char *const nomes[] = {"BANCO", "LUZ", "TELEFONE"};
        return std::vector<fb::Value>{std::int64_t(100 + i), QString::fromLatin1(nomes[i - 1])};
    });
    Consulta &lancamentos = consulta(consultas::TBLancFin); // ORDER BY NOME
    lancamentos.parametro(QStringLiteral("NOME"), QString());
    lancamentos.abre();
    lancamentos.insere();
    lancamentos.setCampo(QStringLiteral("NOME"), QStringLiteral("AGUA"));
    lancamentos.setCampo(QStringLiteral("TIPO"), QStringLiteral("D"));
    ASSERT_TRUE(lancamentos.grava());
    // Saving must not move the dataset to another row, although AGUA sorts before all those
    // already read.
    EXPECT_EQ(fb::displayText(lancamentos.campo(QStringLiteral("NOME"))), QStringLiteral("AGUA"));
    // The selection's computed column shows at once.
    EXPECT_EQ(fb::displayText(lancamentos.campo(QStringLiteral("DESCTIPO"))), QStringLiteral("DESPESA"));

    // The type of the record on screen.
    lancamentos.edita();
    // Only AGUA may change. Were the saved row not the current one, another's type would turn to R
    // in the list below.
    lancamentos.setCampo(QStringLiteral("TIPO"), QStringLiteral("R"));
    ASSERT_TRUE(lancamentos.grava());
    EXPECT_EQ(fb::displayText(lancamentos.campo(QStringLiteral("DESCTIPO"))), QStringLiteral("RECEITA"));
    const QString tipos = QStringLiteral("SELECT NOME, TIPO FROM LANCAMENTOSFINANCEIROS ORDER BY NOME");
    EXPECT_EQ(colunaDoBanco(tipos), (QStringList{QStringLiteral("AGUA R"), QStringLiteral("BANCO D"),
                                                 QStringLiteral("LUZ D"), QStringLiteral("TELEFONE D")}));

    // Read again, the record is still the current one, now in its place in
    // the order; so is another after a row was added before it.
    lancamentos.atualiza();
    // Sorted by name the rows are AGUA, BANCO, LUZ, TELEFONE, so the record is now at position 0.
    EXPECT_EQ(lancamentos.posicao(), 0);
    EXPECT_EQ(fb::displayText(lancamentos.campo(QStringLiteral("NOME"))), QStringLiteral("AGUA"));
    ASSERT_TRUE(lancamentos.localiza(QStringLiteral("NOME"), QStringLiteral("LUZ")));
    db.execute(QStringLiteral("INSERT INTO LANCAMENTOSFINANCEIROS (CODIGO, NOME, TIPO) VALUES (200, 'ALUGUEL', 'D')"));
    lancamentos.atualiza();
    // ALUGUEL sorts between AGUA and BANCO and pushes LUZ from position 2 to 3. The refresh
    // follows the record, not the number.
    EXPECT_EQ(lancamentos.posicao(), 3);
    EXPECT_EQ(fb::displayText(lancamentos.campo(QStringLiteral("NOME"))), QStringLiteral("LUZ"));
}

// Once the commit is done the row is in the database, so an error raised afterwards may be
// reported but must not make `grava` fail or write the row twice.
TEST_F(EdicaoNoModulo, AFailureAfterTheCommitIsReportedAndThePostStandsWithOneRow)
{
    const auto falha = [] { throw std::runtime_error("refresh failed"); };
    struct Caso
    {
        const char *nome;
        // Sets the failing event with true and removes it with false.
        std::function<void(bool)> arma; // on, off
    };
    // The first case fails in the transaction's event and the second in the dataset's. `consulta`
    // has to give the same TBSecao at each call, since the event is set on one result and `secoes`
    // is another.
    const Caso casos[] = {
        {"AfterCommit",
         [&](bool ligado) { dm.IBTReadWrite.AfterCommit = ligado ? std::function<void()>(falha) : nullptr; }},
        {"AfterPost",
         [&](bool ligado) { consulta(consultas::TBSecao).AfterPost = ligado ? Consulta::Evento([&](Consulta &) { falha(); }) : nullptr; }},
    };
    Consulta &secoes = consulta(consultas::TBSecao);
    secoes.parametro(QStringLiteral("SECAO"), QString());
    secoes.abre();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QStringLiteral("NOVA ") + QLatin1String(caso.nome);
        secoes.insere();
        secoes.setCampo(QStringLiteral("SECAO"), nome);
        // Installed for each case afresh, so the errors of one are not counted in the next.
        ErrosRelatados erros;
        caso.arma(true);
        bool gravou = false;
        EXPECT_NO_THROW(gravou = secoes.grava());
        // Removed before the checks, or the second `grava` could set it off again.
        caso.arma(false);
        EXPECT_TRUE(gravou);
        EXPECT_EQ(secoes.estado(), Consulta::Estado::Navegacao);
        // Needed before the `all_of` below, which is true for an empty list.
        ASSERT_FALSE(erros.textos.empty());
        EXPECT_TRUE(std::all_of(erros.textos.begin(), erros.textos.end(),
                                [](const QString &t) { return t == QLatin1String("refresh failed"); }));
        // A second Grava has nothing to write.
        EXPECT_TRUE(secoes.grava());
        // Exactly one row: the post was neither undone nor repeated.
        EXPECT_EQ(db.query(QStringLiteral("SELECT CODIGO FROM SECAO WHERE SECAO = ?"), {nome}).size(), 1u);
        EXPECT_EQ(fb::displayText(secoes.campo(QStringLiteral("SECAO"))), nome);
    }
}

// The grid may hold rows read inside the transaction that is undone, so after the rollback they
// have to be replaced by committed ones without losing the user's place.
TEST_F(EdicaoNoModulo, AfterARollbackTheGridShowsOnlyWhatWasCommitted)
{
    // The number is padded to three digits so that the order of the text is that of the numbers:
    // CODIGO 1300 is "SECAO 300" and stands at position 299.
    insere(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (?, ?)"), 350, [](int i) {
        return std::vector<fb::Value>{std::int64_t(1000 + i), QStringLiteral("SECAO %1").arg(i, 3, 10, QLatin1Char('0'))};
    });
    Consulta &secoes = consulta(consultas::TBSecao); // ORDER BY SECAO
    // Column 0 is CODIGO and column 1 SECAO, which is the one read below.
    ModeloConsulta grade(secoes, {{QStringLiteral("CODIGO")}, {QStringLiteral("SECAO")}});
    secoes.parametro(QStringLiteral("SECAO"), QString());
    {
        // Started before the dataset opens, so reading, saving and the direct update all share it.
        // The `grava` inside does not commit.
        TransacaoExplicita explicita = dm.IBTReadWrite.inicia();
        secoes.abre();
        // The case needs rows still unread at this point; 350 is enough to go past the first
        // batch.
        ASSERT_FALSE(secoes.completa());
        // A row changed through the grid's dataset, and one the grid has not read yet.
        ASSERT_TRUE(secoes.move(299));
        secoes.edita();
        secoes.setCampo(QStringLiteral("SECAO"), QStringLiteral("SECAO 300 DESFEITA"));
        ASSERT_TRUE(secoes.grava());
        // Run in the transaction in use, so the rollback undoes this change as well.
        dm.IBDolvero.execute(dm.IBTReadWrite.emUso(),
                             QStringLiteral("UPDATE SECAO SET SECAO = 'SECAO 320 DESFEITA' WHERE CODIGO = 1320"));
        explicita.desfaz();
    }
    // All 350 rows are there, those not yet read at the time of the rollback included.
    EXPECT_EQ(grade.rowCount(), 350);
    EXPECT_EQ(grade.data(grade.index(299, 1)).toString(), QStringLiteral("SECAO 300"));
    EXPECT_EQ(grade.data(grade.index(319, 1)).toString(), QStringLiteral("SECAO 320"));
    // The current row is still CODIGO 1300.
    EXPECT_EQ(secoes.posicao(), 299);
    EXPECT_EQ(fb::toInteger(secoes.campo(QStringLiteral("CODIGO"))), 1300);
    EXPECT_FALSE(dm.IBTReadWrite.ativa());
    EXPECT_EQ(colunaDoBanco(QStringLiteral("SELECT CODIGO, SECAO FROM SECAO WHERE CODIGO IN (1300, 1320) ORDER BY 1")),
              (QStringList{QStringLiteral("1300 SECAO 300"), QStringLiteral("1320 SECAO 320")}));
}

// A long search is read in batches. Adding, saving or deleting a record must not fetch the rest,
// yet reading on afterwards must neither skip a row nor show one twice.
TEST_F(EdicaoNoModulo, NovoGravaAndExcluiReadNothingMoreOfTheSearch)
{
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (7, 'LABORATORIO SETE')"));
    insere(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOVENDA, TRIBUTACAO)"
                          " VALUES (?, ?, 'UN', 10, 'Isenta')"),
           250, [](int i) {
               return std::vector<fb::Value>{QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0')),
                                             QStringLiteral("PRODUTO %1").arg(i, 3, 10, QLatin1Char('0'))};
           });
    Consulta &produtos = consulta(consultas::TBProdutos); // ORDER BY P.PRODUTO
    produtos.parametro(QStringLiteral("PRODUTO"), QString());
    produtos.abre();
    // One batch read out of 250 rows, the starting point for the counts that follow.
    ASSERT_EQ(produtos.lidas(), Consulta::LinhasPorLote);

    produtos.insere();
    // The new row goes right after those already read. Positions start at 0, so its position
    // equals the size of the batch.
    EXPECT_EQ(produtos.lidas(), Consulta::LinhasPorLote + 1);
    EXPECT_EQ(produtos.posicao(), Consulta::LinhasPorLote);
    // LABORATORIO 7 is the row inserted at the top, which lets the joined name be checked after
    // saving.
    for (const auto &[coluna, valor] : {std::pair<const char *, fb::Value>{"CODIGO", QStringLiteral("7891111111111")},
                                        {"PRODUTO", QStringLiteral("ZINCO QUELATO")},
                                        {"UNIDADE", QStringLiteral("UN")},
                                        {"TRIBUTACAO", QStringLiteral("Isenta")},
                                        {"LABORATORIO", std::int64_t(7)}})
        produtos.setCampo(QLatin1String(coluna), valor);
    ASSERT_TRUE(produtos.grava());
    // Saving reads back the record alone; the count and the position stay as they were.
    EXPECT_EQ(produtos.lidas(), Consulta::LinhasPorLote + 1);
    EXPECT_EQ(produtos.posicao(), Consulta::LinhasPorLote);
    // The joined column and the table's default (no stock) show.
    EXPECT_EQ(fb::displayText(produtos.campo(QStringLiteral("NOMELABORATORIO"))), QStringLiteral("LABORATORIO SETE"));
    EXPECT_EQ(fb::toQuantity(produtos.campo(QStringLiteral("ESTOQUEATUAL"))), Quantity());

    ASSERT_TRUE(produtos.move(5));
    produtos.exclui();
    // One row added and one deleted: back to the size of a batch, with no further row read to fill
    // the gap.
    EXPECT_EQ(produtos.lidas(), Consulta::LinhasPorLote);
    EXPECT_FALSE(produtos.completa());

    // Read to the end: every product once.
    QStringList lidos;
    // ZINCO QUELATO sorts last, so reading on meets it again in the search although it is already
    // among the rows held. It may be listed only once.
    for (const fb::Row &linha : produtos.linhas())
        lidos << linha.string(QStringLiteral("CODIGO"));
    // The dataset is in product order with the new row in the middle, so both lists are put in
    // order of CODIGO. All the codes have thirteen digits, so they sort alike here and in the
    // database.
    lidos.sort();
    QStringList noBanco;
    for (const fb::Row &linha : db.query(QStringLiteral("SELECT CODIGO FROM PRODUTOS ORDER BY CODIGO")))
        noBanco << linha.string(QStringLiteral("CODIGO"));
    // 250 products, plus the new one, minus the one deleted.
    EXPECT_EQ(lidos.size(), 250);
    EXPECT_EQ(lidos, noBanco);
}

// A register of customers with a control of every kind a field is bound to.
class Clientes : public FormularioCadastro
{
public:
    // The `campo...` helpers create a control and bind it in one call; the combo box and the date
    // edit are made here, placed with `poeNaPagina` and bound with `liga`. The search is opened
    // last, when every control is bound.
    explicit Clientes(TDatacliente &dm)
        : FormularioCadastro(dm, consultas::TBClientes)
    {
        QWidget *dados = pagina(QStringLiteral("Dados"));
        nome = campoTexto(dados, QStringLiteral("Nome"), QStringLiteral("NOME"), 60);
        limite = campoTexto(dados, QStringLiteral("Limite"), QStringLiteral("LIMITEDECOMPRA"), 0, QStringLiteral("0.00"));
        bloqueado = campoMarca(dados, QStringLiteral("Bloqueado"), QStringLiteral("BLOQUEIACLIENTE"));
        // Each pair is the text shown and the value stored: choosing "Identidade" writes RG.
        documento = campoLista(dados, QStringLiteral("Documento"), QStringLiteral("TIPODOCUMENTO"),
                               {{QStringLiteral("CPF"), QStringLiteral("CPF")},
                                {QStringLiteral("Identidade"), QStringLiteral("RG")}});
        estado = new QComboBox;
        estado->addItems({QString(), QStringLiteral("SP"), QStringLiteral("RJ")});
        poeNaPagina(dados, QStringLiteral("UF"), estado);
        liga(QStringLiteral("ESTADORESIDENCIAL"), *estado);
        nascimento = new QDateEdit;
        nascimento->setMinimumDate(QDate(1900, 1, 1));
        poeNaPagina(dados, QStringLiteral("Nascimento"), nascimento);
        liga(QStringLiteral("NASCIMENTO"), *nascimento);
        abrePesquisa();
    }

    QLineEdit *nome;
    QLineEdit *limite;
    QCheckBox *bloqueado;
    QComboBox *documento;
    QComboBox *estado;
    QDateEdit *nascimento;
};

// Setting a control from code does not give the signals typing does: a QLineEdit emits
// `textEdited` only for the user. A binding that relied on it would lose these values.
TEST_F(EdicaoNoModulo, AValueTheProgramPutsInABoundControlIsWritten)
{
    struct Caso
    {
        const char *controle;
        const char *coluna;
        // The value set for the change differs from the one inserted, so a control that is not
        // handed over shows up as the old value in the column.
        std::function<void(Clientes &)> novo, alterado; // what the program puts in it
        // As `displayText` gives it, not as it was put in: "150,5" is expected back as "150,50".
        const char *aoInserir, *aoAlterar;              // what the column holds then
    };
    const Caso casos[] = {
        {"line edit", "NOME", [](Clientes &f) { f.nome->setText(QStringLiteral("MARIA")); },
         [](Clientes &f) { f.nome->setText(QStringLiteral("MARIA DA SILVA")); }, "MARIA", "MARIA DA SILVA"},
        {"line edit with a format", "LIMITEDECOMPRA", [](Clientes &f) { f.limite->setText(QStringLiteral("150,5")); },
         [](Clientes &f) { f.limite->setText(QStringLiteral("80")); }, "150,50", "80,00"},
        {"check box", "BLOQUEIACLIENTE", [](Clientes &f) { f.bloqueado->setChecked(true); },
         [](Clientes &f) { f.bloqueado->setChecked(false); }, "Y", "N"},
        {"list of values", "TIPODOCUMENTO", [](Clientes &f) { f.documento->setCurrentIndex(1); },
         [](Clientes &f) { f.documento->setCurrentIndex(0); }, "RG", "CPF"},
        {"combo box", "ESTADORESIDENCIAL", [](Clientes &f) { f.estado->setCurrentText(QStringLiteral("RJ")); },
         [](Clientes &f) { f.estado->setCurrentText(QStringLiteral("SP")); }, "RJ", "SP"},
        {"date edit", "NASCIMENTO", [](Clientes &f) { f.nascimento->setDate(QDate(1980, 5, 17)); },
         [](Clientes &f) { f.nascimento->setDate(QDate(1981, 6, 18)); }, "17/05/1980", "18/06/1981"},
    };
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    Clientes form(dm);
    form.show();
    // Expects a single customer. With any other number it returns the count as text, so the failed
    // comparison says what went wrong.
    const auto gravado = [&](const char *coluna) {
        const auto linhas = db.query(QStringLiteral("SELECT %1 FROM CLIENTES").arg(QLatin1String(coluna)));
        return linhas.size() == 1 ? fb::displayText(linhas.front()[0]) : QStringLiteral("rows: %1").arg(linhas.size());
    };

    // No key is pressed in this part: every value comes from the program.
    form.Novo();
    for (const Caso &caso : casos)
        caso.novo(form);
    ASSERT_TRUE(form.Grava()) << mensagens.texts().join(u'|').toStdString();
    for (const Caso &caso : casos)
        EXPECT_EQ(gravado(caso.coluna), QLatin1String(caso.aoInserir)) << caso.controle;

    // An edit the user started by typing: what the program puts in the others goes too.
    form.nome->setFocus();
    // End puts the cursor after the name, so the keys add to it. They are there to start the edit;
    // `setText` then replaces the typed text, and NOME ends as "MARIA DA SILVA".
    QTest::keyClick(form.nome, Qt::Key_End);
    QTest::keyClicks(form.nome, QStringLiteral(" X"));
    // Makes sure the typing alone began the edit, before the program touches any control.
    ASSERT_EQ(form.consulta().estado(), Consulta::Estado::Edicao);
    for (const Caso &caso : casos)
        caso.alterado(form);
    ASSERT_TRUE(form.Grava()) << mensagens.texts().join(u'|').toStdString();
    for (const Caso &caso : casos)
        EXPECT_EQ(gravado(caso.coluna), QLatin1String(caso.aoAlterar)) << caso.controle;
    // Neither save may have raised a message along the way.
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    form.close();
}

} // namespace

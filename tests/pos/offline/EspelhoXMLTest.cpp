// The XML mirror of the terminal's open work: its files, when they are
// written, and what a file that cannot be written does to the sale.

#include "pos/dados/EspelhoXML.h"
#include "pos/offline/ModoOffline.h"
#include "pos/venda/GravacaoVenda.h"
#include "pos/caixa/SessaoCaixa.h"
#include "pos/caixa/TFrmAberturaCaixa.h"
#include "tests/pos/venda/CatalogoDeTeste.h"
#include "tests/pos/caixa/TelaDoCaixa.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

// Reads the whole file that the table's entry names and parses it against that same table. Content
// that is not a valid mirror makes leEspelho throw EspelhoInvalido, so a damaged file ends the
// test with an error and cannot pass for an empty table.
std::vector<fb::Row> leArquivo(const QString &pasta, int codigo)
{
    const TabelaEspelho &tabela = tabelaEspelho(codigo);
    return leEspelho(tabela, test::readBytes(QDir(pasta).filePath(tabela.arquivo)));
}

// Names and values are paired by position, so both lists must have the same length and order. A
// column left out of the names is absent from the row, which is different from one given with an
// empty fb::Value.
fb::Row linha(const std::vector<QString> &nomes, std::vector<fb::Value> valores)
{
    return fb::Row(std::make_shared<const std::vector<QString>>(nomes), std::move(valores));
}

// Each value goes through escreveEspelho and back through leEspelho. Both the text in between and
// the values read are checked, so two errors that cancel each other out would still show in the
// text.
TEST(EspelhoXML, EveryKindOfValueComesBackExactlyAndNullsStayNull)
{
    // Holds what XML has to escape (angle bracket, ampersand, both quotes), letters outside ASCII,
    // and 196 characters in all, so that a wrong escape, a wrong encoding or a cut text breaks the
    // comparison below.
    const QString texto = QStringLiteral("AÇÚCAR <3> & \"CIA\" 'LTDA' ") + QString(170, u'Z');
    // A Numeric is an unscaled integer and its number of decimals: {1500, 3} is 1.500 and {-5, 2}
    // is -0.05. The first row has a null ATENDENTE and a column OUTRA that the table lacks; the
    // second gives just two columns.
    const std::vector<fb::Row> linhas{
        linha({QStringLiteral("SEQUENCIAL"), QStringLiteral("CAIXA"), QStringLiteral("PRODUTO"), QStringLiteral("QUANTIDADE"),
               QStringLiteral("VALORUNITARIO"), QStringLiteral("DESCONTO"), QStringLiteral("DATA"), QStringLiteral("UNIDADE"),
               QStringLiteral("ATENDENTE"), QStringLiteral("OUTRA")},
              {std::int64_t(2147483647), std::int64_t(7), texto, fb::Numeric{1500, 3}, fb::Numeric{123456789, 4},
               fb::Numeric{-5, 2}, QDate(2024, 2, 29), QStringLiteral("FRASCO"), fb::Value{}, QStringLiteral("fora")}),
        linha({QStringLiteral("CAIXA"), QStringLiteral("VALORTOTAL")}, {std::int64_t(7), fb::Numeric{0, 2}}),
    };
    const QByteArray conteudo = escreveEspelho(tabelaEspelho(EspelhoVendas), linhas);
    EXPECT_TRUE(conteudo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(conteudo.contains("<VALORUNITARIO>12345.6789</VALORUNITARIO>"));
    // Between -1 and 0 the sign is easily lost, because the integer part is zero: -5 with two
    // decimals must give -0.05.
    EXPECT_TRUE(conteudo.contains("<DESCONTO>-0.05</DESCONTO>"));
    EXPECT_TRUE(conteudo.contains("<QUANTIDADE>1.500</QUANTIDADE>"));
    EXPECT_TRUE(conteudo.contains("AÇÚCAR"));
    // A null is written by leaving its element out, and a column that is not in the table's
    // description is dropped without an error.
    EXPECT_FALSE(conteudo.contains("ATENDENTE"));
    EXPECT_FALSE(conteudo.contains("OUTRA"));

    // The file holds plain text, so the type of each value read comes from the table's
    // description.
    const std::vector<fb::Row> lidas = leEspelho(tabelaEspelho(EspelhoVendas), conteudo);
    ASSERT_EQ(lidas.size(), 2u);
    // A row read back has all 30 fields of the table, though ten columns went in and one of them
    // was unknown. Callers can ask for any field of the table and find null where the file had
    // nothing.
    EXPECT_EQ(lidas[0].size(), 30);
    EXPECT_EQ(lidas[0].integer(QStringLiteral("SEQUENCIAL")), 2147483647);
    EXPECT_EQ(lidas[0].string(QStringLiteral("PRODUTO")), texto);
    EXPECT_EQ(lidas[0].string(QStringLiteral("UNIDADE")), QStringLiteral("FRASCO"));
    EXPECT_EQ(lidas[0].quantity(QStringLiteral("QUANTIDADE")), Quantity::parse(u"1,5"));
    // The stored pair itself is compared, so the four decimals of 12345.6789 must survive without
    // rounding.
    EXPECT_EQ(std::get<fb::Numeric>(lidas[0][QStringLiteral("VALORUNITARIO")]), (fb::Numeric{123456789, 4}));
    EXPECT_EQ(lidas[0].money(QStringLiteral("DESCONTO")), Money::parse(u"-0,05"));
    EXPECT_EQ(lidas[0].date(QStringLiteral("DATA")), QDate(2024, 2, 29));
    EXPECT_TRUE(lidas[0].isNull(QStringLiteral("ATENDENTE")));
    EXPECT_TRUE(lidas[1].isNull(QStringLiteral("PRODUTO")));
    EXPECT_EQ(lidas[1].money(QStringLiteral("VALORTOTAL")), Money());

    // The session's moments keep their milliseconds; an empty table is a file without rows.
    const QDateTime abertura(QDate(2024, 5, 10), QTime(8, 0, 1, 5));
    // The opening is at 08:00:01.005. Five milliseconds need their leading zeros in the file, or
    // they would come back as 500.
    const std::vector<fb::Row> sessao = leEspelho(
        tabelaEspelho(EspelhoSessao),
        escreveEspelho(tabelaEspelho(EspelhoSessao),
                       {linha({QStringLiteral("TERMINAL"), QStringLiteral("ABERTURA")}, {std::int64_t(7), abertura})}));
    ASSERT_EQ(sessao.size(), 1u);
    EXPECT_EQ(fb::toDateTime(sessao[0][QStringLiteral("ABERTURA")]), abertura);
    EXPECT_TRUE(sessao[0].isNull(QStringLiteral("FECHAMENTO")));
    EXPECT_TRUE(leEspelho(tabelaEspelho(EspelhoParcelamento), escreveEspelho(tabelaEspelho(EspelhoParcelamento), {})).empty());
}

TEST(EspelhoXML, AFileThatIsNotTheTablesMirrorIsRefusedNamingIt)
{
    // One refused content and the part of the message that tells why. The rest of the message is
    // the same for all cases and is added where they are compared.
    struct Caso
    {
        const char *conteudo;
        const char *falha;
    };
    // The cases go from the outside in: well-formed XML, the root element, the table it names, the
    // row element, the field's name, the field's value. Rows count from 1, and an empty LINHA is
    // accepted, which is why the bad VALOR after one is reported in "linha 2". Decimals take a
    // point, so "1,50" is refused; "7a" is not read as 7, and 30 February is not moved to a day in
    // March.
    const Caso casos[] = {
        {"", "não é um documento XML"},
        {"<ESPELHO TABELA=\"AUXCHEQUES\"><LINHA>", "não é um documento XML"},
        {"<OUTRO TABELA=\"AUXCHEQUES\"/>", "falta o elemento ESPELHO"},
        {"<ESPELHO TABELA=\"AUXCARTAO\"/>", "é da tabela \"AUXCARTAO\""},
        {"<ESPELHO TABELA=\"AUXCHEQUES\"><ITEM/></ESPELHO>", "elemento inesperado ITEM"},
        {"<ESPELHO TABELA=\"AUXCHEQUES\"><LINHA><NSU>1</NSU></LINHA></ESPELHO>", "linha 1, campo desconhecido NSU"},
        {"<ESPELHO TABELA=\"AUXCHEQUES\"><LINHA/><LINHA><VALOR>1,50</VALOR></LINHA></ESPELHO>",
         "linha 2, campo VALOR \"1,50\""},
        {"<ESPELHO TABELA=\"AUXCHEQUES\"><LINHA><CAIXA>7a</CAIXA></LINHA></ESPELHO>", "linha 1, campo CAIXA \"7a\""},
        {"<ESPELHO TABELA=\"AUXCHEQUES\"><LINHA><CHEQUEPARA>2024-02-30</CHEQUEPARA></LINHA></ESPELHO>",
         "linha 1, campo CHEQUEPARA \"2024-02-30\""},
    };
    for (const Caso &c : casos) {
        try {
            leEspelho(tabelaEspelho(EspelhoCheques), QByteArray(c.conteudo));
            // Reached when leEspelho returns without throwing. The loop goes on after a failure,
            // so one run reports every case that goes wrong.
            ADD_FAILURE() << "accepted: " << c.conteudo;
        } catch (const EspelhoInvalido &erro) {
            EXPECT_EQ(QString::fromUtf8(erro.what()),
                      QStringLiteral("O arquivo AUXCHEQUES.XML é inválido: %1!!!").arg(QString::fromUtf8(c.falha)))
                << c.conteudo;
        }
    }
}

using EspelhoNaTela = test::VendaComCatalogo;

TEST_F(EspelhoNaTela, EachCodeWritesItsFilesFromTheDatabaseAndCodeZeroNeverTheSession)
{
    // The member needs "this->" here, since the local variable of the same name is already in
    // scope in its own initializer.
    const QString pasta = this->pasta.path();
    // Two terminals have items in the same table. The quantities differ, 2 and 1, so the
    // assertions below can tell whose row reached the file.
    item(Caixa, 1, QStringLiteral("789100"), QStringLiteral("VITAMINA C 1G"), u"2", u"10");
    item(OutroCaixa, 1, QStringLiteral("789100"), QStringLiteral("VITAMINA C 1G"), u"1", u"10");
    pagamentosEmAndamento(Caixa);
    // Opens three of the four work datasets for this terminal and leaves the instalments' one
    // closed, to show that writing does not depend on a dataset being open.
    for (Consulta *c : {&dm.TBAuxVendas, &dm.TBAuxCheques, &dm.TBAuxCartao}) {
        c->parametro(QStringLiteral("CAIXA"), std::int64_t(Caixa));
        c->abre();
    }
    // AUXPARCELAMENTO's dataset is closed: its file is written all the same.
    GravaEspelhoXML(dm, EspelhoTrabalho);
    // Lists the files in order of name, so the comparison also fails on an extra one, such as the
    // session's.
    const QStringList arquivos = QDir(pasta).entryList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name);
    EXPECT_EQ(arquivos, (QStringList{QStringLiteral("AUXCARTAO.XML"), QStringLiteral("AUXCHEQUES.XML"),
                                     QStringLiteral("AUXPARCELAMENTO.XML"), QStringLiteral("AUXVENDAS.XML")}));
    EXPECT_EQ(leArquivo(pasta, EspelhoParcelamento).size(), 1u);
    const std::vector<fb::Row> itens = leArquivo(pasta, EspelhoVendas);
    ASSERT_EQ(itens.size(), 1u); // the terminal's own rows only
    EXPECT_EQ(itens[0].quantity(QStringLiteral("QUANTIDADE")), Quantity::parse(u"2"));
    EXPECT_EQ(itens[0].money(QStringLiteral("VALORTOTAL")), reais(u"20"));
    EXPECT_EQ(leArquivo(pasta, EspelhoCheques).at(0).money(QStringLiteral("VALOR")), reais(u"20"));

    // A table emptied is written empty; the session has a code of its own.
    db.execute(QStringLiteral("DELETE FROM AUXCHEQUES"));
    // The row was deleted straight in the database, behind the open dataset. An empty file
    // therefore shows that the rows come from the database and not from what the dataset still
    // holds.
    GravaEspelhoXML(dm, EspelhoCheques);
    EXPECT_TRUE(leArquivo(pasta, EspelhoCheques).empty());
    EXPECT_EQ(leArquivo(pasta, EspelhoVendas).size(), 1u);
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/SESSAOCAIXA.XML")));
    dm.TBSessaoCaixa.parametro(QStringLiteral("TERMINAL"), std::int64_t(Caixa));
    dm.TBSessaoCaixa.abre();
    GravaEspelhoXML(dm, EspelhoSessao);
    const std::vector<fb::Row> sessao = leArquivo(pasta, EspelhoSessao);
    ASSERT_EQ(sessao.size(), 1u);
    EXPECT_EQ(sessao[0].integer(QStringLiteral("OPERADOR")), 501);
    EXPECT_EQ(sessao[0].money(QStringLiteral("TROCOINICIAL")), reais(u"50"));

    // Nothing at all while the mirror is being loaded back.
    db.execute(QStringLiteral("DELETE FROM AUXVENDAS"));
    // With its row just deleted, AUXVENDAS would be written empty. The flag stops the write, so
    // the file keeps the row of the earlier one.
    dm.RecarregandoEspelho = true;
    GravaEspelhoXML(dm, EspelhoTrabalho);
    dm.RecarregandoEspelho = false;
    EXPECT_EQ(leArquivo(pasta, EspelhoVendas).size(), 1u);
}

TEST_F(EspelhoNaTela, TheSaleScreensWritesKeepTheMirrorOfTheOpenSale)
{
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("2*789100"));
    digita(QStringLiteral("7891000100103"));
    const QString pasta = this->pasta.path();
    std::vector<fb::Row> itens = leArquivo(pasta, EspelhoVendas);
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[1].string(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("7891000100103"));
    EXPECT_EQ(itens[1].money(QStringLiteral("VALORTOTAL")), reais(u"12,35"));

    // F6 deletes through the data module's dataset.
    tecla(Qt::Key_F6);
    // The earlier rows are a copy taken when the file was read, so it has to be read again after
    // each key.
    itens = leArquivo(pasta, EspelhoVendas);
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].string(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("789100"));

    // The cancelled sale clears the work rows, and their mirror.
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(leArquivo(pasta, EspelhoVendas).empty());
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/SESSAOCAIXA.XML")));
    // textos() gathers the messages shown; none is expected when the mirror is written normally.
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

// The cheque and card forms close their datasets once they have posted: the
// files of a sale paid so are written from the database all the same when
// the sale is recorded or cancelled, and hold no row of it afterwards.
TEST_F(EspelhoNaTela, ASaleRecordedOrCancelledLeavesNoChequeNorCardInTheMirrorWhateverTheFormsClosed)
{
    const QString pasta = this->pasta.path();
    abreTela();
    // Both endings run on the same screen and database, so each round has to leave the screen idle
    // and the work rows gone for the next.
    for (const bool gravada : {true, false}) {
        SCOPED_TRACE(gravada ? "recorded" : "cancelled");
        iniciaVenda();
        digita(QStringLiteral("2*789100"));
        // What the forms posted, mirrored by their datasets' events; then they close them.
        for (Consulta *c : {&dm.TBAuxCheques, &dm.TBAuxCartao}) {
            c->parametro(QStringLiteral("CAIXA"), std::int64_t(Caixa));
            c->abre();
        }
        db.execute(QStringLiteral("INSERT INTO AUXCHEQUES (CAIXA, BANCO, VALOR) VALUES (?, '001', 10)"), {std::int64_t(Caixa)});
        db.execute(QStringLiteral("INSERT INTO AUXCARTAO (CAIXA, BANDEIRA, VALORTOTAL) VALUES (?, 'VISA', 5)"),
                   {std::int64_t(Caixa)});
        GravaEspelhoXML(dm, EspelhoCheques);
        GravaEspelhoXML(dm, EspelhoCartao);
        // Closed before the sale ends, so that clearing the files cannot rely on these datasets.
        // The two assertions that follow make sure there was a row to clear in each file.
        dm.TBAuxCheques.fecha();
        dm.TBAuxCartao.fecha();
        ASSERT_EQ(leArquivo(pasta, EspelhoCheques).size(), 1u);
        ASSERT_EQ(leArquivo(pasta, EspelhoCartao).size(), 1u);

        if (gravada) {
            GravacaoVenda gravacao(dm);
            DadosVenda dados;
            dados.caixa = Caixa;
            dados.codigoAtendente = 501;
            // The sale is 2 x 10,00 = 20,00: 10 by cheque, 5 by card and these 5 in cash, so the
            // payments add up to the total.
            dados.valorDinheiro = reais(u"5");
            dados.idSessao = 1;
            ASSERT_TRUE(gravacao.gravaVendaVista(dados)) << textos().join(u'|').toStdString();
        } else {
            tecla(Qt::Key_Escape);
        }
        // Counts cannot be negative, so a sum of zero means that both tables are empty for this
        // terminal.
        EXPECT_EQ(linhas(QStringLiteral("AUXCHEQUES"), Caixa) + linhas(QStringLiteral("AUXCARTAO"), Caixa), 0);
        EXPECT_TRUE(leArquivo(pasta, EspelhoCheques).empty());
        EXPECT_TRUE(leArquivo(pasta, EspelhoCartao).empty());
        EXPECT_TRUE(leArquivo(pasta, EspelhoVendas).empty());
        if (gravada)
            tecla(Qt::Key_Escape); // the screen back to idle
        ASSERT_TRUE(pdv->painelLivre());
    }
    // The recorded round moved its cheque into CHEQUES and the cancelled one added none.
    EXPECT_EQ(*db.query(QStringLiteral("SELECT COUNT(*) AS N FROM CHEQUES")).front().integer(QStringLiteral("N")), 1);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

// The item's own work must not be undone or repeated when its mirror fails. The state is copied
// inside the message's handler, because looking after the key alone would not tell whether the
// message came in the middle of the registration.
TEST_F(EspelhoNaTela, AMirrorThatCannotBeWrittenLeavesTheItemWholeAndIsReportedApart)
{
    // A folder under the file's name: no write can replace it, whoever runs the test.
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("AUXVENDAS.XML/dentro")));
    abreTela();
    iniciaVenda();
    // What the screen and the database showed when the failure was told.
    struct Aviso
    {
        QString texto;
        QStringList itens;
        Money total;
        int contador;
    };
    std::vector<Aviso> avisos;
    DialogHost::ScopedAnswers observa(
        [&](const MessageRequest &pedido) {
            // Copies, not references: the screen goes on changing after the message is answered.
            avisos.push_back({pedido.text, itens(), pdv->TotalVenda, pdv->ContadorItem});
            return pedido.buttons.front();
        },
        driver());

    digita(QStringLiteral("2*789100"));
    // Runs what is still queued before the messages are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].texto.startsWith(QStringLiteral("Falha ao gravar o arquivo AUXVENDAS.XML!!!\n")))
        << avisos[0].texto.toStdString();
    // Told once the item was registered whole.
    EXPECT_EQ(avisos[0].itens, QStringList{QStringLiteral("789100 2,000 20,00")});
    EXPECT_EQ(avisos[0].total, reais(u"20"));
    // The counter holds the number of the next item: 2 after the first, 3 after the second.
    EXPECT_EQ(avisos[0].contador, 2);
    EXPECT_EQ(pdv->Label11->text(), QStringLiteral("R$ 20,00"));
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaItens));

    // The next item is registered once too.
    digita(QStringLiteral("789100"));
    QCoreApplication::processEvents();
    // The same product typed again makes a line of its own, and the total goes from 20,00 to
    // 30,00.
    EXPECT_EQ(itens(), (QStringList{QStringLiteral("789100 2,000 20,00"), QStringLiteral("789100 1,000 10,00")}));
    EXPECT_EQ(pdv->TotalVenda, reais(u"30"));
    EXPECT_EQ(pdv->ContadorItem, 3);
    // The file still cannot be written, so the second item brings one more message of its own.
    ASSERT_EQ(avisos.size(), 2u);
    EXPECT_EQ(avisos[1].contador, 3);
}

using SessaoNoEspelho = test::TelaDoCaixa;

// The opening is tried twice in the same form: first with the cash book made to fail, then with
// the failure lifted. The file may appear after the second try alone.
TEST_F(SessaoNoEspelho, TheOpeningIsMirroredAfterItsCommitAndARolledBackOneNever)
{
    semSessao();
    falhaNoLivroCaixa();
    const QString arquivo = pasta.path() + QStringLiteral("/SESSAOCAIXA.XML");

    // Registered before abreTela, which brings up the opening form while it runs. The handler is
    // found by class name, which is what makes the cast below valid.
    formularios[QStringLiteral("TFrmAberturaCaixa")] = [&](QDialog &form) {
        auto &abertura = static_cast<TFrmAberturaCaixa &>(form);
        digitaValor(*abertura.CurrencyEdit1, QStringLiteral("50"));
        test::pressKey(abertura, Qt::Key_Return);
        test::pressKey(abertura, Qt::Key_Return);
        // The session row was posted, then rolled back with the movement.
        EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM SESSAOCAIXA")), 0);
        EXPECT_FALSE(QFile::exists(arquivo));
        // Another commit on the same transaction writes no session either.
        dm.TBAuxCheques.parametro(QStringLiteral("CAIXA"), std::int64_t(Caixa));
        // Posts an unrelated row through the data module. If the rolled back opening had left a
        // pending write of the session, this commit would release it and the file would appear.
        dm.TBAuxCheques.abre();
        dm.TBAuxCheques.insere();
        dm.TBAuxCheques.setCampo(QStringLiteral("CAIXA"), std::int64_t(Caixa));
        dm.TBAuxCheques.grava();
        EXPECT_FALSE(QFile::exists(arquivo));

        // Emptying FALHA_CAIXA lifts the failure set up at the start, so the same form can now
        // record the opening and close.
        db.execute(QStringLiteral("DELETE FROM FALHA_CAIXA"));
        abertura.BitBtn1->setFocus(Qt::OtherFocusReason);
        test::pressKey(abertura, Qt::Key_Return);
        EXPECT_FALSE(abertura.isVisible());
    };
    abreTela();
    std::vector<fb::Row> sessao = leArquivo(pasta.path(), EspelhoSessao);
    ASSERT_EQ(sessao.size(), 1u);
    const fb::Row aberta = db.query(QStringLiteral("SELECT IDSESSAO FROM SESSAOCAIXA")).at(0);
    // The number is compared with the database's row, so the file must hold the session that was
    // committed and not the one rolled back.
    EXPECT_EQ(sessao[0].integer(QStringLiteral("IDSESSAO")), aberta.integer(QStringLiteral("IDSESSAO")));
    EXPECT_EQ(sessao[0].money(QStringLiteral("TROCOINICIAL")), reais(u"50"));
    EXPECT_TRUE(sessao[0].isNull(QStringLiteral("FECHAMENTO")));

    // The closing is mirrored with its time.
    FechaSessaoCaixa(dm);
    // Closing rewrites the file with the same single session, now with FECHAMENTO filled in; it
    // neither adds a row nor empties the file.
    sessao = leArquivo(pasta.path(), EspelhoSessao);
    ASSERT_EQ(sessao.size(), 1u);
    EXPECT_FALSE(sessao[0].isNull(QStringLiteral("FECHAMENTO")));
}

} // namespace

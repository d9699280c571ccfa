// The sending of the generated notes as NF-e against the test's web
// services: numbering under PADRAO's lock, everything committed before the
// batch leaves, each answer recorded by key, and the notes left without
// result asked about (never sent blind) at the next send.

#include "backoffice/nfe/AssinaturaXml.h"
#include "backoffice/nfe/EnvioNFe.h"
#include "backoffice/nfe/ValidacaoNFe.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/backoffice/nfe/LojaEnvioNFe.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;
using Situacao = dolvero::test::ServidorHttps::SituacaoNFe;

namespace envio_nfe_teste {

// Each test sends through an `EnvioNFe` of its own and then compares three things: the rows of the
// notes, the last number in PADRAO, and the requests the server counted by key. The last one tells
// a question about a note from a second sending of it.
class EnvioNFeTest : public test::SuiteAmbienteNFe<test::ModuloRetaguarda>
{
protected:
    // The services are reset so that neither simulated answers nor counted requests of an earlier
    // test are left. The shop then starts with 41 as its last number, from which the numbers
    // expected below are counted.
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        reiniciaServicosNFe();
        test::preparaLojaNFe(db);
    }

    // A new object for each send, as after a restart of the program: whatever the next send knows
    // about pending notes it has to read from the database. The time limit is a parameter so that
    // the test of a silent server need not wait 20 seconds.
    std::unique_ptr<EnvioNFe> novoEnvio(int tempoTotalMs = 20000)
    {
        return std::make_unique<EnvioNFe>(
            dm, test::recursosTesteNFe(pasta.path(), ambiente().servidor.endereco(QStringLiteral("/ws/")),
                                       ambiente().ca.certificado, ambiente().arquivoPfx, tempoTotalMs));
    }

    // How many authorisation requests carried this note. The recorded key is "NFe" and 44 digits,
    // and `mid(3)` leaves the digits. Requests that failed on the way back count too, once the
    // server saw them.
    int autorizacoes(const test::LinhaNFe &linha)
    {
        return ambiente().servidor.pedidosComChave(QStringLiteral("NFeAutorizacao4"), linha.chave.mid(3));
    }

    // The recorded note is the authorised one: its nfeProc valid against the
    // layout, its signature verified by xmlsec1 and by the program.
    void confereAutorizada(const test::LinhaNFe &linha)
    {
        EXPECT_EQ(linha.status, QStringLiteral("E"));
        EXPECT_EQ(linha.protocolo.size(), 15) << linha.protocolo.toStdString();
        // The protocol in the column and the one inside the stored XML must be the same.
        EXPECT_TRUE(linha.xml.contains("<nProt>" + linha.protocolo.toUtf8() + "</nProt>"));
        EXPECT_EQ(test::falhaXmllint(linha.xml, ValidacaoNFe::EsquemaProcNFe), "");
        EXPECT_EQ(test::falhaXmlsec(linha.xml, QStringLiteral("infNFe"), ambiente().ca.certificado), "");
        EXPECT_TRUE(assinaturaConfere(linha.xml));
    }
};

// Two ticked notes and one unticked: the numbers follow 41, the batch follows 6, and the third
// note is not touched.
TEST_F(EnvioNFeTest, DuasNotasNumeradasNumLoteAutorizadasEGravadas)
{
    // An NF-e sent before, of batch 6.
    db.execute(QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (NFE, STATUSNFE, NUMERONOTAFISCAL, LOTENFE, ENVIAR, "
                              "CANCELADO) VALUES ('Y', 'E', 30, 6, 'Y', 'N')"));
    test::NotaTesteNFe primeira;
    primeira.data = QDate(2026, 12, 30);
    // The table holds the net value: 20.00 less 2.00 is 18.00, in the item and in the note. The
    // XML has to give the gross value back, which is checked at the end.
    primeira.itens[0].desconto = QStringLiteral("2.00");
    primeira.itens[0].total = QStringLiteral("18.00");
    primeira.total = QStringLiteral("18.00");
    const qint64 a = test::insereNotaNFe(db, primeira);
    // Its invoice type without description: "VENDA AO CONSUMIDOR".
    db.execute(QStringLiteral("INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR) "
                              "VALUES (900, '  ', 'S', 'P')"));
    test::NotaTesteNFe segunda;
    segunda.configuracao = 900;
    const qint64 b = test::insereNotaNFe(db, segunda);
    test::NotaTesteNFe desmarcada;
    desmarcada.marcada = false;
    const qint64 c = test::insereNotaNFe(db, desmarcada);

    const ResultadoEnvioNFe resultado = novoEnvio()->envia();
    EXPECT_EQ(resultado.situacao, ResultadoEnvioNFe::Situacao::Processado);
    EXPECT_EQ(resultado.mensagem, QStringLiteral("Lote enviado com sucesso!!!"));
    const test::LinhaNFe la = test::linhaNFe(db, a);
    const test::LinhaNFe lb = test::linhaNFe(db, b);
    EXPECT_EQ(la.numero, 42);
    EXPECT_EQ(lb.numero, 43);
    // One more than the highest batch recorded, 6; both notes went in the same one.
    EXPECT_EQ(la.lote, 7);
    EXPECT_EQ(lb.lote, 7);
    EXPECT_EQ(test::ultimaNFe(db), 43);
    EXPECT_EQ(test::linhaNFe(db, c).numero, 0);
    EXPECT_EQ(test::linhaNFe(db, c).status, QStringLiteral("G"));
    for (const test::LinhaNFe &l : {la, lb}) {
        confereAutorizada(l);
        EXPECT_EQ(autorizacoes(l), 1);
        EXPECT_FALSE(l.recibo.isEmpty());
        ASSERT_EQ(l.chave.size(), 47);
        // The key's parts in order: state 35, year and month 2612, the CNPJ 12345678000195, model
        // 55, series 001 and the number in nine digits. The prefix stops before the last of these,
        // so it fits both 000000042 and 000000043.
        EXPECT_TRUE(l.chave.startsWith(QStringLiteral("NFe352612123456780001955500100000004")));
    }
    // Each note got the protocol of its own key, not that of its neighbour in the batch.
    EXPECT_NE(la.protocolo, lb.protocolo);
    ASSERT_EQ(resultado.autorizadas.size(), 2u);
    EXPECT_EQ(resultado.autorizadas[0].sequencial, a);

    // The batch as sent: valid against the layout, the discounted note gross
    // beside its discount.
    for (const auto &pedido : ambiente().servidor.pedidos()) {
        // The server also keeps the requests to other services, such as the question by receipt.
        if (!pedido.caminho.endsWith(QStringLiteral("NFeAutorizacao4")))
            continue;
        // Cuts the batch out of the SOAP envelope, as the layout describes `enviNFe` alone. The
        // option lets the dot cross line breaks.
        const QRegularExpression lote(QStringLiteral("<enviNFe.*</enviNFe>"), QRegularExpression::DotMatchesEverythingOption);
        const QByteArray enviNFe = lote.match(QString::fromUtf8(pedido.corpo)).captured(0).toUtf8();
        EXPECT_EQ(test::falhaXmllint(enviNFe, ValidacaoNFe::EsquemaLote), "");
        // The serial of the client certificate shows that the request was made with the one from
        // the pfx.
        EXPECT_EQ(pedido.certificadoCliente, test::SerieCertificadoNFe);
    }
    // Gross 20.00 less the discount of 2.00 gives the note's 18.00. Sending the net value of the
    // table as `vProd` would take the discount off twice.
    EXPECT_TRUE(la.xml.contains("<vProd>20.00</vProd>"));
    EXPECT_TRUE(la.xml.contains("<vDesc>2.00</vDesc>"));
    EXPECT_TRUE(la.xml.contains("<vNF>18.00</vNF>"));
    EXPECT_TRUE(lb.xml.contains("<natOp>VENDA AO CONSUMIDOR</natOp>"));

    // Nothing ticked and unsent is left.
    EXPECT_EQ(novoEnvio()->envia().mensagem, QStringLiteral("Nenhuma nota fiscal foi selecionada!!!"));
}

// The answer to a batch is given note by note, so one refusal must not undo the authorisation
// beside it.
TEST_F(EnvioNFeTest, UmaAutorizadaEUmaRecusadaNoMesmoLote)
{
    const qint64 a = test::insereNotaNFe(db, test::NotaTesteNFe{});
    const qint64 b = test::insereNotaNFe(db, test::NotaTesteNFe{});
    auto envio = novoEnvio();
    // The second note's key is refused: known once numbered.
    envio->aoPasso = [&](const QString &passo) {
        // At this step the keys are recorded and the batch has not left yet, the one moment at
        // which the answer for a single key can still be arranged.
        if (passo == QLatin1String("numeradas"))
            ambiente().servidor.simulaNFe({{test::linhaNFe(db, b).chave.mid(3), Situacao::Recusada}});
    };
    const ResultadoEnvioNFe resultado = envio->envia();
    EXPECT_EQ(resultado.situacao, ResultadoEnvioNFe::Situacao::Processado);
    confereAutorizada(test::linhaNFe(db, a));
    const test::LinhaNFe recusada = test::linhaNFe(db, b);
    EXPECT_EQ(recusada.status, QStringLiteral("G"));
    // The refused note goes back to its state before the send, without number, key or XML, so that
    // it can be corrected and sent as a new one.
    EXPECT_EQ(recusada.numero, 0);
    EXPECT_TRUE(recusada.xml.isEmpty());
    EXPECT_TRUE(recusada.chave.isEmpty());
    // PADRAO stays at 43 although that number was refused.
    EXPECT_EQ(test::ultimaNFe(db), 43);
    EXPECT_TRUE(resultado.resposta.join('\n').contains(QStringLiteral("NF-e 43: 778")));

    // Sent again, it takes a new number: 43 is not given again.
    ambiente().servidor.simulaNFe();
    EXPECT_EQ(novoEnvio()->envia().situacao, ResultadoEnvioNFe::Situacao::Processado);
    // The last number is 43, so the note gets 44. The note authorised before is not sent again,
    // being "E" already.
    EXPECT_EQ(test::linhaNFe(db, b).numero, 44);
    EXPECT_EQ(test::linhaNFe(db, b).status, QStringLiteral("E"));
}

// Between the numbering and the answer another terminal ticks a second note. The results have to
// go to the notes that were numbered, not to whatever is ticked when they are recorded; otherwise
// the second note would become "E" without ever having been sent.
TEST_F(EnvioNFeTest, NotaMarcadaPorOutroDuranteOEnvioFicaGerada)
{
    const qint64 a = test::insereNotaNFe(db, test::NotaTesteNFe{});
    test::NotaTesteNFe outra;
    outra.marcada = false;
    const qint64 b = test::insereNotaNFe(db, outra);
    auto envio = novoEnvio();
    envio->aoPasso = [&](const QString &passo) {
        // The tick comes after the notes of this send were chosen.
        if (passo == QLatin1String("numeradas"))
            db.execute(QStringLiteral("UPDATE NOTASENTRADASESAIDAS SET ENVIAR = 'Y' WHERE SEQUENCIAL = ?"),
                       {std::int64_t(b)});
    };
    EXPECT_EQ(envio->envia().situacao, ResultadoEnvioNFe::Situacao::Processado);
    EXPECT_EQ(test::linhaNFe(db, a).status, QStringLiteral("E"));
    const test::LinhaNFe ficou = test::linhaNFe(db, b);
    EXPECT_EQ(ficou.status, QStringLiteral("G"));
    EXPECT_EQ(ficou.numero, 0);
    EXPECT_TRUE(ficou.protocolo.isEmpty());
}

// A CNPJ with letters, in the shop or in the recipient, fails the validation of the XML. This has
// to happen before a number is taken, so that nothing needs to be given back.
TEST_F(EnvioNFeTest, CnpjAlfanumericoRecusadoAntesDaNumeracao)
{
    const QString letras = QStringLiteral("12.ABC.345/01DE-35");
    for (const bool daLoja : {true, false}) {
        SCOPED_TRACE(daLoja ? "shop" : "recipient");
        // The second round starts clean: no note of the first one, and the shop's row written
        // again with 41 and a numeric CNPJ.
        db.execute(QStringLiteral("DELETE FROM NOTASENTRADASESAIDAS"));
        test::preparaLojaNFe(db, 41, daLoja ? letras : QStringLiteral("12.345.678/0001-95"));
        test::NotaTesteNFe nota;
        if (!daLoja)
            nota.cpfCnpj = letras;
        const qint64 a = test::insereNotaNFe(db, nota);
        const ResultadoEnvioNFe resultado = novoEnvio()->envia();
        EXPECT_EQ(resultado.situacao, ResultadoEnvioNFe::Situacao::Recusado);
        EXPECT_TRUE(resultado.mensagem.startsWith(QStringLiteral("Falha na validação do XML:\n")));
        // The message shows the value as it stands in the XML, without its punctuation:
        // "12.ABC.345/01DE-35" becomes these 14 characters.
        EXPECT_TRUE(resultado.mensagem.contains(QStringLiteral("12ABC34501DE35"))) << resultado.mensagem.toStdString();
        const test::LinhaNFe linha = test::linhaNFe(db, a);
        EXPECT_EQ(linha.numero, 0);
        EXPECT_TRUE(linha.xml.isEmpty());
        EXPECT_TRUE(linha.chave.isEmpty());
        EXPECT_EQ(test::ultimaNFe(db), 41);
    }
    // Covers both rounds: not a single request was made, not even one about the status.
    EXPECT_TRUE(ambiente().servidor.pedidos().empty());
}

// Four ticked notes, three of which differ from the first in one respect: one has a number, one is
// already sent, one is no NF-e. Only the first may be deleted. A numbered note may be authorised
// already, so its row has to stay.
TEST_F(EnvioNFeTest, ApagarPoupaNotasNumeradasEOutras)
{
    const qint64 apagada = test::insereNotaNFe(db, test::NotaTesteNFe{});
    const qint64 numerada = test::insereNotaNFe(db, test::NotaTesteNFe{});
    db.execute(QStringLiteral("UPDATE NOTASENTRADASESAIDAS SET NUMERONOTAFISCAL = 42 WHERE SEQUENCIAL = ?"),
               {std::int64_t(numerada)});
    const qint64 enviada = test::insereNotaNFe(db, test::NotaTesteNFe{});
    db.execute(QStringLiteral("UPDATE NOTASENTRADASESAIDAS SET STATUSNFE = 'E' WHERE SEQUENCIAL = ?"),
               {std::int64_t(enviada)});
    const qint64 comum = test::insereNotaNFe(db, test::NotaTesteNFe{});
    db.execute(QStringLiteral("UPDATE NOTASENTRADASESAIDAS SET NFE = 'N', STATUSNFE = NULL WHERE SEQUENCIAL = ?"),
               {std::int64_t(comum)});
    apagaNotasNFe(dm);
    const auto existe = [&](qint64 s) {
        return !db.query(QStringLiteral("SELECT 1 FROM NOTASENTRADASESAIDAS WHERE SEQUENCIAL = ?"), {std::int64_t(s)})
                    .empty();
    };
    EXPECT_FALSE(existe(apagada));
    // The items go with their note and are not left behind without one.
    EXPECT_TRUE(db.query(QStringLiteral("SELECT 1 FROM ITENSENTRADASESAIDAS WHERE SEQNOTAFISCAL = ?"),
                         {std::int64_t(apagada)})
                    .empty());
    EXPECT_TRUE(existe(numerada));
    EXPECT_TRUE(existe(enviada));
    EXPECT_TRUE(existe(comum));
}

// From the shop's side both failures look alike: no answer came. Only the question by key tells
// whether the note was authorised or never arrived, so the number and the XML have to be kept
// until then.
TEST_F(EnvioNFeTest, SemRespostaOuSemRecebimentoPerguntaAntesDeReenviar)
{
    // Received and authorised, the answer lost: the next send finds it by key.
    const qint64 a = test::insereNotaNFe(db, test::NotaTesteNFe{});
    ambiente().servidor.simulaNFe({}, Situacao::SemResposta);
    EXPECT_EQ(novoEnvio()->envia().situacao, ResultadoEnvioNFe::Situacao::Falhou);
    test::LinhaNFe linha = test::linhaNFe(db, a);
    EXPECT_EQ(linha.status, QStringLiteral("G"));
    // The number stays with the note, as it may be authorised under it.
    EXPECT_EQ(linha.numero, 42);
    EXPECT_EQ(test::ultimaNFe(db), 42);
    ambiente().servidor.simulaNFe();
    const ResultadoEnvioNFe segunda = novoEnvio()->envia();
    EXPECT_EQ(segunda.situacao, ResultadoEnvioNFe::Situacao::Processado);
    linha = test::linhaNFe(db, a);
    confereAutorizada(linha);
    EXPECT_EQ(linha.numero, 42);
    // Still the one request of the first send: the second found the authorisation by one question
    // and recorded it.
    EXPECT_EQ(autorizacoes(linha), 1);
    EXPECT_EQ(ambiente().servidor.pedidosComChave(QStringLiteral("NFeConsultaProtocolo4"), linha.chave.mid(3)), 1);
    EXPECT_EQ(segunda.mensagem, QStringLiteral("Lote enviado com sucesso!!!"));

    // Never received (cStat 217 by key): its stored XML goes again, same
    // number and key.
    const qint64 b = test::insereNotaNFe(db, test::NotaTesteNFe{});
    // The request reaches the test's server and is counted there, but the note is not taken in.
    ambiente().servidor.simulaNFe({}, Situacao::ForaDoAr);
    EXPECT_EQ(novoEnvio()->envia().situacao, ResultadoEnvioNFe::Situacao::Falhou);
    const QString chave = test::linhaNFe(db, b).chave;
    EXPECT_EQ(test::linhaNFe(db, b).numero, 43);
    ambiente().servidor.simulaNFe();
    EXPECT_EQ(novoEnvio()->envia().situacao, ResultadoEnvioNFe::Situacao::Processado);
    linha = test::linhaNFe(db, b);
    confereAutorizada(linha);
    EXPECT_EQ(linha.numero, 43);
    EXPECT_EQ(linha.chave, chave);
    // The failed request and the one that sent the stored XML again. The second is allowed because
    // the question by key had shown that the note was not known.
    EXPECT_EQ(autorizacoes(linha), 2);
    EXPECT_EQ(test::ultimaNFe(db), 43);
}

// A batch accepted but not yet processed leaves a receipt. With it the next sends ask about the
// batch instead of the key, for as long as the processing lasts.
TEST_F(EnvioNFeTest, LoteEmProcessamentoPerguntadoPeloRecibo)
{
    const qint64 a = test::insereNotaNFe(db, test::NotaTesteNFe{});
    ambiente().servidor.simulaNFe({}, Situacao::EmProcessamento);
    EXPECT_EQ(novoEnvio()->envia().situacao, ResultadoEnvioNFe::Situacao::Falhou);
    const test::LinhaNFe antes = test::linhaNFe(db, a);
    EXPECT_EQ(antes.status, QStringLiteral("G"));
    // The receipt is recorded even though the send failed; without it the next one could only ask
    // by key.
    EXPECT_FALSE(antes.recibo.isEmpty());
    // Still in processing: asked again, nothing sent.
    EXPECT_EQ(novoEnvio()->envia().situacao, ResultadoEnvioNFe::Situacao::Falhou);
    // The processing ends between two sends. The digits of the key come from the row read before,
    // as the key does not change.
    ambiente().servidor.simulaNFe({{antes.chave.mid(3), Situacao::Autorizada}});
    EXPECT_EQ(novoEnvio()->envia().situacao, ResultadoEnvioNFe::Situacao::Processado);
    confereAutorizada(test::linhaNFe(db, a));
    EXPECT_EQ(autorizacoes(antes), 1);
    // The receipt was enough, so no question by key was made.
    EXPECT_EQ(ambiente().servidor.pedidosComChave(QStringLiteral("NFeConsultaProtocolo4"), antes.chave.mid(3)), 0);
}

// The connection is accepted and nothing comes back, for the batch as for the question after it.
// An unanswered question says nothing about the note, so the second send stops there: one
// authorisation request, one question, and 42 kept.
TEST_F(EnvioNFeTest, ServidorQueNuncaRespondePerguntaNaoReenvia)
{
    const qint64 a = test::insereNotaNFe(db, test::NotaTesteNFe{});
    ambiente().servidor.responde(QByteArray(), 200, test::ServidorHttps::Modo::Silencio);
    EXPECT_EQ(novoEnvio(1500)->envia().situacao, ResultadoEnvioNFe::Situacao::Falhou);
    const test::LinhaNFe linha = test::linhaNFe(db, a);
    EXPECT_EQ(linha.numero, 42);
    EXPECT_EQ(novoEnvio(1500)->envia().situacao, ResultadoEnvioNFe::Situacao::Falhou);
    EXPECT_EQ(autorizacoes(linha), 1);
    EXPECT_EQ(ambiente().servidor.pedidosComChave(QStringLiteral("NFeConsultaProtocolo4"), linha.chave.mid(3)), 1);
    EXPECT_EQ(test::linhaNFe(db, a).numero, 42);
    EXPECT_EQ(test::ultimaNFe(db), 42);
}

// When the connection itself fails the note cannot have been received. This is the one failure
// after which a number may be taken back, and only while it is still the last one given.
TEST_F(EnvioNFeTest, LoteQueNuncaSaiuDevolveOsNumeros)
{
    const qint64 a = test::insereNotaNFe(db, test::NotaTesteNFe{});
    // Nobody listens there: no byte of the batch left.
    auto recursos = test::recursosTesteNFe(pasta.path(), QStringLiteral("https://127.0.0.1:1/ws/"),
                                           ambiente().ca.certificado, ambiente().arquivoPfx);
    EnvioNFe envio(dm, recursos);
    EXPECT_EQ(envio.envia().situacao, ResultadoEnvioNFe::Situacao::Falhou);
    const test::LinhaNFe linha = test::linhaNFe(db, a);
    // 42 was given and taken back, so PADRAO is at 41 again and the note has nothing to be asked
    // about.
    EXPECT_EQ(linha.numero, 0);
    EXPECT_TRUE(linha.xml.isEmpty());
    EXPECT_EQ(test::ultimaNFe(db), 41);
    EXPECT_EQ(envio.pendentes(), 0);

    // A number given meanwhile by another terminal: the note keeps its own,
    // to be asked about at the next send (not in the base: sent again).
    EnvioNFe outro(dm, recursos);
    outro.aoPasso = [&](const QString &passo) {
        // Changed after this note took 42 and before the connection fails.
        if (passo == QLatin1String("numeradas"))
            db.execute(QStringLiteral("UPDATE PADRAO SET ULTIMANFEGERADA = 50"));
    };
    EXPECT_EQ(outro.envia().situacao, ResultadoEnvioNFe::Situacao::Falhou);
    // Putting PADRAO back to 41 now would give the numbers up to 50 a second time. The note keeps
    // 42 and waits as pending instead.
    EXPECT_EQ(test::linhaNFe(db, a).numero, 42);
    EXPECT_EQ(test::ultimaNFe(db), 50);
    // With the services reachable, the pending note goes out under its old number, and PADRAO
    // stays at 50 since no new number was needed.
    EXPECT_EQ(novoEnvio()->envia().situacao, ResultadoEnvioNFe::Situacao::Processado);
    const test::LinhaNFe enviada = test::linhaNFe(db, a);
    EXPECT_EQ(enviada.numero, 42);
    confereAutorizada(enviada);
    EXPECT_EQ(test::ultimaNFe(db), 50);
}

} // namespace envio_nfe_teste

// The NF-e maintenance by keys on the shop database: the filter of the sent
// and cancelled notes (period, number, all) with its refusals, the actions
// that want a note, the DANFE shown again with its protocol, the mail of a
// note to its recipient against an SMTP server on 127.0.0.1, and, against
// the NF-e web services of the test's HTTPS server (client certificate), the
// cancellation accepted or refused, what sends no cancellation, the registry
// by CPF or CNPJ and the queries of the note, its receipt and the status.

#include "backoffice/nfe/TFrmCadastraNFE.h"
#include "backoffice/nfe/TFrmManutencaoNFE.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "backoffice/nfe/EnvioNFe.h"
#include "backoffice/nfe/ValidacaoNFe.h"
#include "common/janelas/CaixaEntrada.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/backoffice/nfe/LojaEnvioNFe.h"
#include "tests/backoffice/nfe/ManutencaoNFe.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/support/ServidorSmtp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TFrmManutencaoNFE;

namespace {

class ManutencaoNFeTest : public ModuloRetaguarda
{
protected:
    void TearDown() override
    {
        delete form.data();
        deletePendingWindows();
    }

    void abre()
    {
        delete form.data();
        deletePendingWindows();
        MessageRecorder aviso;
        DialogHost::ScopedAnswers ativas(aviso.answerer());
        form = new TFrmManutencaoNFE(dm, &principal);
        mostraAtiva(*form);
        EXPECT_EQ(aviso.texts(), QStringList{retaguarda::TFrmCadastraNFE::AvisoHomologacao});
    }

    // Clicks the button answering the boxes (and the forms with the driver);
    // the texts of the boxes.
    QStringList clica(QAbstractButton *botao, DialogHost::FormDriver formularios = {})
    {
        MessageRecorder caixas;
        DialogHost::ScopedAnswers ativas(caixas.answerer(), std::move(formularios));
        QTest::mouseClick(botao, Qt::LeftButton);
        return caixas.texts();
    }

    // A click on the radio button's mark (a click beside its text misses it).
    static void escolhe(QRadioButton *opcao)
    {
        QTest::mouseClick(opcao, Qt::LeftButton, {}, QPoint(6, opcao->height() / 2));
        ASSERT_TRUE(opcao->isChecked());
    }

    // The numbers of the notes listed, in order.
    std::vector<std::int64_t> listadas()
    {
        std::vector<std::int64_t> numeros;
        for (const fb::Row &linha : form->TBNotas.linhas())
            numeros.push_back(*linha.integer(QStringLiteral("NUMERONOTAFISCAL")));
        return numeros;
    }

    QWidget principal;
    QPointer<TFrmManutencaoNFE> form;
};

// The form over the shop that sends NF-e to the test's web services.
class ManutencaoNFeServicosTest : public test::SuiteAmbienteNFe<ManutencaoNFeTest>
{
protected:
    void SetUp() override
    {
        ManutencaoNFeTest::SetUp();
        reiniciaServicosNFe();
        test::preparaLojaNFe(db);
        recursos_ = test::recursosTesteNFe(pasta.path(), ambiente().servidor.endereco(QStringLiteral("/ws/")),
                                           ambiente().ca.certificado, ambiente().arquivoPfx);
        fabricaAntes_ = retaguarda::RecursosNFe::fabrica();
        retaguarda::RecursosNFe::fabrica() = [this](const QString &) { return recursos_; };
    }

    void TearDown() override
    {
        ManutencaoNFeTest::TearDown();
        retaguarda::RecursosNFe::fabrica() = fabricaAntes_;
    }

    // A note sent and authorised by the services, whose two units of the
    // product left the stock (10 before, 8 now); its SEQUENCIAL.
    std::int64_t notaAutorizada()
    {
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOCUSTO, ESTOQUEATUAL) VALUES "
                                  "('7891234567895', 'DIPIRONA 500MG', 'UN', 5, 8)"));
        const std::int64_t sequencial = test::insereNotaNFe(db, test::NotaTesteNFe{});
        db.execute(QStringLiteral("UPDATE ITENSENTRADASESAIDAS SET ALTERARESTOQUE = 'Y' WHERE SEQNOTAFISCAL = ?"),
                   {sequencial});
        retaguarda::EnvioNFe envio(dm, recursos_);
        EXPECT_EQ(envio.envia().mensagem, QStringLiteral("Lote enviado com sucesso!!!"));
        EXPECT_EQ(test::linhaNFe(db, sequencial).status, QStringLiteral("E"));
        return sequencial;
    }

    fb::Row linhaDaNota(std::int64_t sequencial)
    {
        return db.query(QStringLiteral("SELECT STATUSNFE, CANCELADO, PROTOCOLOCANCELAMENTO, XMLCANCELAMENTO, "
                                       "PROTOCOLO, XMLNFE, CHAVENFE, NUMERONOTAFISCAL, NOME, TOTALGERALNOTA, RECIBO, "
                                       "LOTENFE FROM NOTASENTRADASESAIDAS WHERE SEQUENCIAL = ?"),
                        {sequencial})
            .front();
    }

    std::string estoqueProduto()
    {
        return db.query(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE CODIGO = '7891234567895'"))
            .front()
            .quantity(QStringLiteral("ESTOQUEATUAL"))
            ->toPlainText()
            .toStdString();
    }

    int pedidosAoServico(const QString &servico)
    {
        int n = 0;
        for (const auto &pedido : ambiente().servidor.pedidos())
            n += pedido.caminho.endsWith(servico) ? 1 : 0;
        return n;
    }

    // The justification typed into the box and confirmed with ENTER; ESC for
    // none.
    static DialogHost::FormDriver justifica(std::optional<QString> texto)
    {
        return [texto](QDialog &dialogo) {
            auto *caixa = qobject_cast<CaixaEntrada *>(&dialogo);
            ASSERT_NE(caixa, nullptr);
            EXPECT_EQ(caixa->windowTitle(), QStringLiteral("Cancelamento de Notas Fiscais"));
            if (!texto) {
                QTest::keyClick(caixa->Edit, Qt::Key_Escape);
                return;
            }
            QTest::keyClicks(caixa->Edit, *texto);
            QTest::keyClick(caixa->Edit, Qt::Key_Return);
        };
    }

    QString resposta() const { return form->MemoRespWB->toPlainText(); }

private:
    retaguarda::RecursosNFe recursos_;
    std::function<retaguarda::RecursosNFe(const QString &)> fabricaAntes_;
};

// The period 31/12/2026 lists that day's note, by its date's parameters;
// a number lists its note; "Exibir todas as notas" lists every sent and
// cancelled note again. Generated notes and paper invoices never show.
TEST_F(ManutencaoNFeTest, TheFilterListsThePeriodTheNumberOrEveryNoteSentOrCancelled)
{
    insereNotaEnviada(db, {.numero = 42, .data = QDate(2026, 12, 31)});
    insereNotaEnviada(db, {.numero = 43, .data = QDate(2026, 12, 30), .status = QStringLiteral("C")});
    insereNotaEnviada(db, {.numero = 44, .data = QDate(2027, 1, 1)});
    insereNotaEnviada(db, {.numero = 0, .data = QDate(2026, 12, 31), .status = QStringLiteral("G")});
    db.execute(QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (DATA, NOME, NUMERONOTAFISCAL, NFE, CANCELADO) "
                              "VALUES ('2026-12-31', 'PAPEL', 45, 'N', 'N')"));
    abre();
    EXPECT_TRUE(form->RadioButton3->isChecked());
    EXPECT_FALSE(form->Edit1->isEnabled());
    EXPECT_EQ(listadas(), (std::vector<std::int64_t>{43, 42, 44}));
    EXPECT_EQ(form->TBNotas.linhas()[0].string(QStringLiteral("STATUSNFE")), QStringLiteral("Cancelada"));
    EXPECT_EQ(form->TBNotas.linhas()[1].string(QStringLiteral("STATUSNFE")), QStringLiteral("Enviada"));

    escolhe(form->RadioButton1);
    EXPECT_TRUE(form->MaskEdit1->isEnabled());
    EXPECT_FALSE(form->Edit1->isEnabled());
    retype(form->MaskEdit1, QStringLiteral("31122026"));
    retype(form->MaskEdit2, QStringLiteral("31122026"));
    EXPECT_EQ(clica(form->BitBtn4), QStringList{});
    EXPECT_EQ(listadas(), std::vector<std::int64_t>{42});
    // The dates travel as parameters, never in the statement's text.
    EXPECT_TRUE(form->TBNotas.where().join(u' ').contains(QStringLiteral(":DATAINICIAL")));
    EXPECT_FALSE(form->TBNotas.sql().contains(QStringLiteral("2026")));
    EXPECT_EQ(form->TBItensNotas.quantidade(), 2); // the items of the note shown

    retype(form->MaskEdit2, QStringLiteral("31022027"));
    EXPECT_EQ(clica(form->BitBtn4), QStringList{TFrmManutencaoNFE::DataInvalida});
    EXPECT_EQ(QApplication::focusWidget(), form->MaskEdit2);

    escolhe(form->RadioButton2);
    EXPECT_FALSE(form->MaskEdit1->isEnabled());
    EXPECT_TRUE(form->Edit1->isEnabled());
    retype(form->Edit1, QStringLiteral("4x"));
    EXPECT_EQ(clica(form->BitBtn4), QStringList{TFrmManutencaoNFE::NumeroInvalido});
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
    retype(form->Edit1, QStringLiteral("43"));
    EXPECT_EQ(clica(form->BitBtn4), QStringList{});
    EXPECT_EQ(listadas(), std::vector<std::int64_t>{43});
    retype(form->Edit1, QStringLiteral("43 OR 1=1"));
    EXPECT_EQ(clica(form->BitBtn4), QStringList{TFrmManutencaoNFE::NumeroInvalido});

    escolhe(form->RadioButton3);
    EXPECT_EQ(clica(form->BitBtn4), QStringList{});
    EXPECT_EQ(listadas(), (std::vector<std::int64_t>{43, 42, 44}));
}

// With no note in the list every action but the filter and the status
// says so and does nothing else.
TEST_F(ManutencaoNFeTest, EveryActionOnANoteWantsOneInTheList)
{
    abre();
    ASSERT_TRUE(form->TBNotas.vazia());
    for (QPushButton *botao : {form->BtnEnviar, form->BitBtn3, form->BitBtn6, form->BitBtn7, form->BitBtn1, form->BitBtn2})
        EXPECT_EQ(clica(botao), QStringList{TFrmManutencaoNFE::NenhumaSelecionada}) << botao->text().toStdString();
}

// "Imprimir DANFE" shows the preview of the DANFE of the stored XML, with
// the authorisation's protocol.
TEST_F(ManutencaoNFeTest, TheReprintShowsTheDanfeWithTheProtocol)
{
    insereNotaEnviada(db, {.numero = 42, .data = QDate(2026, 12, 31)});
    abre();
    QStringList textos;
    EXPECT_EQ(clica(form->BitBtn1,
                    [&](QDialog &dialogo) {
                        auto *previa = qobject_cast<VisualizacaoRelatorio *>(&dialogo);
                        ASSERT_NE(previa, nullptr);
                        for (const PaginaRelatorio &pagina : previa->paginas())
                            textos << pagina.textos();
                        QTest::keyClick(previa, Qt::Key_Escape);
                    }),
              QStringList{});
    const QString texto = textos.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("135260000012345 - 31/12/2026 10:15:30"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Nº 000.000.042")));
    EXPECT_TRUE(form->BitBtn1->isEnabled());
}

// "Enviar Email": without a server, the message and nothing sent; a note
// without address, the message and nothing sent; with an address, the
// DANFE goes to it under the company's name.
TEST_F(ManutencaoNFeTest, TheMailGoesToTheNotesAddressOnlyWithAServerAndAnAddress)
{
    test::ServidorSmtp servidor;
    ASSERT_GT(servidor.porta, 0) << "python3-aiosmtpd is needed (setup.sh test installs it)";
    db.execute(QStringLiteral("UPDATE PADRAO SET RAZAOSOCIAL = 'DROGARIA SÃO JOÃO LTDA'"));
    db.execute(QStringLiteral("DELETE FROM CONFIGURACAOEMAIL"));
    db.execute(QStringLiteral("INSERT INTO CONFIGURACAOEMAIL (SEQUENCIAL, EMAIL, SERVIDOR, PORTA, ASSUNTONFE, "
                              "CORPONFE, REQUERSSL) VALUES (1, 'loja@exemplo.com.br', ' ', ?, 'Sua NF-e', "
                              "'Segue a nota.', 'N')"),
               {std::int64_t(servidor.porta)});
    insereNotaEnviada(db, {.numero = 42, .data = QDate(2026, 12, 30), .email = QString()});
    insereNotaEnviada(db, {.numero = 43, .data = QDate(2026, 12, 31)});
    abre();
    ASSERT_EQ(listadas(), (std::vector<std::int64_t>{42, 43}));
    EXPECT_EQ(clica(form->BitBtn2), QStringList{TFrmManutencaoNFE::ServidorNaoConfigurado});

    db.execute(QStringLiteral("UPDATE CONFIGURACAOEMAIL SET SERVIDOR = '127.0.0.1'"));
    EXPECT_EQ(clica(form->BitBtn2), QStringList{TFrmManutencaoNFE::SemEmail});
    EXPECT_TRUE(servidor.mensagens().empty());
    EXPECT_TRUE(servidor.remetentes().isEmpty());

    form->TBNotas.move(1);
    EXPECT_EQ(clica(form->BitBtn2), QStringList{});
    EXPECT_TRUE(form->BitBtn2->isEnabled());
    const auto mensagens = servidor.mensagens();
    ASSERT_EQ(mensagens.size(), 1U);
    EXPECT_EQ(mensagens[0].destinatarios, QStringList{QStringLiteral("maria@exemplo.com.br")});
    EXPECT_EQ(mensagens[0].de, QStringLiteral("DROGARIA SÃO JOÃO LTDA <loja@exemplo.com.br>"));
    EXPECT_EQ(mensagens[0].assunto, QStringLiteral("Sua NF-e"));
    EXPECT_EQ(mensagens[0].corpo, QStringLiteral("Segue a nota."));
    ASSERT_EQ(mensagens[0].anexos.size(), 1U);
    EXPECT_EQ(mensagens[0].anexos[0].tipo, QStringLiteral("application/pdf"));
    EXPECT_TRUE(mensagens[0].anexos[0].dados.startsWith("%PDF"));
}

// An accepted cancellation: the signed event goes once; the note becomes
// 'C' and CANCELADO 'Y', its stock comes back, the event's protocol and the
// event with its registration are kept, and nothing else of the row
// changes. A second try finds it cancelled and sends nothing.
TEST_F(ManutencaoNFeServicosTest, AnAcceptedCancellationKeepsItsProtocolAndEventAndGivesTheStockBack)
{
    const std::int64_t sequencial = notaAutorizada();
    const fb::Row antes = linhaDaNota(sequencial);
    const QString chave = antes.string(QStringLiteral("CHAVENFE")).mid(3);
    abre();
    EXPECT_EQ(clica(form->BtnEnviar, justifica(QStringLiteral("Cliente desistiu da compra"))), QStringList{});
    EXPECT_TRUE(form->BtnEnviar->isEnabled());

    const fb::Row depois = linhaDaNota(sequencial);
    EXPECT_EQ(depois.string(QStringLiteral("STATUSNFE")), QStringLiteral("C"));
    EXPECT_EQ(depois.string(QStringLiteral("CANCELADO")), QStringLiteral("Y"));
    const QString protocolo = depois.string(QStringLiteral("PROTOCOLOCANCELAMENTO"));
    EXPECT_EQ(protocolo.size(), 15) << protocolo.toStdString();
    const QByteArray evento = depois.string(QStringLiteral("XMLCANCELAMENTO")).toUtf8();
    EXPECT_TRUE(evento.contains("<procEventoNFe")) << evento.left(200).toStdString();
    EXPECT_TRUE(evento.contains("<xJust>Cliente desistiu da compra</xJust>"));
    EXPECT_TRUE(evento.contains("<nProt>" + protocolo.toUtf8() + "</nProt>"));
    EXPECT_EQ(test::falhaXmlsec(evento, QStringLiteral("infEvento"), ambiente().ca.certificado), "");
    EXPECT_EQ(test::falhaXmllint(evento, QStringLiteral("procEventoCancNFe_v1.00.xsd")), "");
    for (const char *coluna : {"PROTOCOLO", "XMLNFE", "CHAVENFE", "NUMERONOTAFISCAL", "NOME", "TOTALGERALNOTA",
                               "RECIBO", "LOTENFE"})
        EXPECT_EQ(depois[QLatin1String(coluna)], antes[QLatin1String(coluna)]) << coluna;
    EXPECT_EQ(estoqueProduto(), "10");
    EXPECT_EQ(ambiente().servidor.pedidosComChave(QStringLiteral("NFeRecepcaoEvento4"), chave), 1);
    EXPECT_TRUE(resposta().startsWith(QStringLiteral("Cancelamento de NF-e\n\nRetorno do WebService: Evento "
                                                     "registrado e vinculado a NF-e\nNúmero do Protocolo: ")
                                      + antes.string(QStringLiteral("PROTOCOLO"))
                                      + QStringLiteral("\nNúmero da Chave: ") + chave))
        << resposta().toStdString();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->MemoRespWB);
    EXPECT_TRUE(form->WebBrowser1->toPlainText().contains(QStringLiteral("retEnvEvento")));
    EXPECT_EQ(form->TBNotas.linhaAtual()->string(QStringLiteral("STATUSNFE")), QStringLiteral("Cancelada"));

    EXPECT_EQ(clica(form->BtnEnviar), QStringList{TFrmManutencaoNFE::NotaJaCancelada});
    EXPECT_EQ(ambiente().servidor.pedidosComChave(QStringLiteral("NFeRecepcaoEvento4"), chave), 1);
}

// A cancellation the tax authority refuses changes nothing and still shows
// the answer.
TEST_F(ManutencaoNFeServicosTest, ARefusedCancellationChangesNothing)
{
    const std::int64_t sequencial = notaAutorizada();
    const fb::Row antes = linhaDaNota(sequencial);
    const QString chave = antes.string(QStringLiteral("CHAVENFE")).mid(3);
    ambiente().servidor.simulaNFe({{chave, test::ServidorHttps::SituacaoNFe::CancelamentoRecusado}});
    abre();
    EXPECT_EQ(clica(form->BtnEnviar, justifica(QStringLiteral("Cliente desistiu da compra"))), QStringList{});
    const fb::Row depois = linhaDaNota(sequencial);
    EXPECT_EQ(depois.values(), antes.values());
    EXPECT_EQ(estoqueProduto(), "8");
    EXPECT_TRUE(resposta().contains(QStringLiteral("Retorno do WebService: Rejeicao: NF-e ja esta cancelada")))
        << resposta().toStdString();
    EXPECT_EQ(form->TBNotas.linhaAtual()->string(QStringLiteral("STATUSNFE")), QStringLiteral("Enviada"));
}

// A justification under 15 characters, the box cancelled, or a note already
// cancelled: no cancellation leaves.
TEST_F(ManutencaoNFeServicosTest, NothingIsSentForAShortJustificationACancelledBoxOrACancelledNote)
{
    const std::int64_t enviada = insereNotaEnviada(db, {.numero = 42, .data = QDate(2026, 12, 30)});
    insereNotaEnviada(db, {.numero = 43, .data = QDate(2026, 12, 31), .status = QStringLiteral("C")});
    abre();
    ASSERT_EQ(listadas(), (std::vector<std::int64_t>{42, 43}));
    // 17 typed, 13 once the blanks at the ends and doubled are taken out.
    EXPECT_EQ(clica(form->BtnEnviar, justifica(QStringLiteral("  Nao  quis mais  "))),
              QStringList{TFrmManutencaoNFE::JustificativaCurta});
    EXPECT_EQ(clica(form->BtnEnviar, justifica(QStringLiteral("Desistiu"))),
              QStringList{TFrmManutencaoNFE::JustificativaCurta});
    EXPECT_EQ(clica(form->BtnEnviar, justifica(std::nullopt)), QStringList{});
    form->TBNotas.move(1);
    EXPECT_EQ(clica(form->BtnEnviar), QStringList{TFrmManutencaoNFE::NotaJaCancelada}); // no box asked
    EXPECT_EQ(pedidosAoServico(QStringLiteral("NFeRecepcaoEvento4")), 0);
    EXPECT_EQ(linhaDaNota(enviada).string(QStringLiteral("STATUSNFE")), QStringLiteral("E"));
}

// The registry is asked in the note's state by the document's characters as
// ExtraiDocumento keeps them: fewer than 12 a CPF, else a CNPJ, letters and
// all.
TEST_F(ManutencaoNFeServicosTest, TheRegistryIsAskedByCpfOrCnpj)
{
    const struct {
        const char *documento;
        const char *pedido;
    } casos[] = {
        {"123.456.789-09", "<CPF>12345678909</CPF>"},
        {"04.252.011/0001-10", "<CNPJ>04252011000110</CNPJ>"},
        {"12.ABC.345/01DE-35", "<CNPJ>12ABC34501DE35</CNPJ>"},
    };
    int numero = 50;
    for (const auto &caso : casos)
        insereNotaEnviada(db, {.numero = numero++, .cpfCnpj = QString::fromLatin1(caso.documento),
                               .estado = QStringLiteral("sp")});
    abre();
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].documento);
        form->TBNotas.move(i);
        ambiente().servidor.esquecePedidos();
        EXPECT_EQ(clica(form->BitBtn7), QStringList{});
        const auto pedidos = ambiente().servidor.pedidos();
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_TRUE(pedidos[0].caminho.endsWith(QStringLiteral("CadConsultaCadastro4")));
        EXPECT_TRUE(pedidos[0].corpo.contains(casos[i].pedido)) << pedidos[0].corpo.toStdString();
        EXPECT_TRUE(pedidos[0].corpo.contains("<UF>SP</UF>"));
        EXPECT_EQ(resposta(), QStringLiteral("Consulta de Cadastros\n\nResultado da Consulta: Consulta cadastro com uma "
                                             "ocorrencia\n\nRazão Social: CONTRIBUINTE DE TESTE LTDA\nNome Fantasia: "
                                             "FANTASIA DE TESTE\nRegime de Apuração: NORMAL - REGIME PERIODICO DE "
                                             "APURACAO\nLogradouro: RUA DAS FLORES\nComplemento: SALA 2\nBairro: "
                                             "CENTRO\nMunicípio: SAO PAULO"));
    }
}

// The note by its key, its batch's receipt and the service's status: each
// answer on the answer page, its XML on the XML page.
TEST_F(ManutencaoNFeServicosTest, TheNoteReceiptAndStatusQueriesShowTheirAnswers)
{
    const std::int64_t sequencial = notaAutorizada();
    const fb::Row nota = linhaDaNota(sequencial);
    abre();
    EXPECT_EQ(clica(form->BitBtn3), QStringList{});
    EXPECT_EQ(resposta(), QStringLiteral("Consulta de Notas Fiscais\n\nResultado da Consulta: Autorizado o uso da "
                                         "NF-e\nNúmero do Protocolo: %1\nNúmero da Chave: %2\nRecebimento do Pedido: ")
                              .arg(nota.string(QStringLiteral("PROTOCOLO")), nota.string(QStringLiteral("CHAVENFE")).mid(3))
                              + resposta().section(u' ', -1));
    EXPECT_TRUE(form->WebBrowser1->toPlainText().contains(QStringLiteral("retConsSitNFe")));

    EXPECT_EQ(clica(form->BitBtn6), QStringList{});
    EXPECT_TRUE(resposta().startsWith(QStringLiteral("Consulta Recibo Lote\n\nNúmero do Recibo: ")
                                      + nota.string(QStringLiteral("RECIBO")) + QStringLiteral("\nResultado da Consulta: ")))
        << resposta().toStdString();
    EXPECT_TRUE(form->WebBrowser1->toPlainText().contains(QStringLiteral("retConsReciNFe")));

    EXPECT_EQ(clica(form->BtnStatus), QStringList{});
    EXPECT_TRUE(resposta().startsWith(QStringLiteral("Status Serviço\n\nResposta do WebService: ")))
        << resposta().toStdString();
    for (QPushButton *botao : {form->BitBtn3, form->BitBtn6, form->BtnStatus})
        EXPECT_TRUE(botao->isEnabled());
}

} // namespace

// The sale screen's benefit-programme sales, with their gate opened by the
// test (the BREVATINA edition in PADRAO, a module set by DefineModulo), the
// fake fiscal printer, the order forms played by small stand-ins registered
// under their class names, the programme's web service as the local HTTPS
// server, its client program on a local FTP server and the e-Pharma exchange
// played by the responder.

#include "common/configuracao/IniFile.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/login/ServidorArquivos.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/dialogos/TFrmNonStop.h"
#include "pos/farmaciapopular/TFechamentoFarmaciaPopular.h"
#include "pos/venda/QuadroVenda.h"
#include "tests/pos/venda/TelaDeVenda.h"
#include "tests/support/Compactados.h"
#include "tests/support/ImpressoraFiscalFalsa.h"
#include "tests/support/RespondedorPbm.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/ServidorHttps.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

const QString FormPedidoVendaFP = QStringLiteral("TFrmCadAutorizacao");
const QString FormPedidoVendaEpharma = QStringLiteral("TFrmEpharma");
const QString LosartanaVendaFP = QStringLiteral("7896004703398");
const QString SalbutamolVendaFP = QStringLiteral("7891058017392");

// The windows shown without being modal (the wait and progress windows), as
// each showed.
class JanelasMostradasFP : public QObject
{
public:
    // Filtering the whole application catches windows that the sale screen creates by itself,
    // which the test has no pointer to. An object of this class must therefore exist before the
    // key that opens them is pressed.
    JanelasMostradasFP() { qApp->installEventFilter(this); }
    ~JanelasMostradasFP() override { qApp->removeEventFilter(this); }

    QStringList mostradas;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // The text is taken at the moment of the Show event, so what a window displays later
            // is not recorded. A second progress line is joined with " + " when its label is not
            // hidden.
            if (auto *mensagem = qobject_cast<TFrmMensagem *>(watched))
                mostradas << QStringLiteral("mensagem: ") + mensagem->mensagem();
            else if (auto *progresso = qobject_cast<TFrmNonStop *>(watched))
                mostradas << QStringLiteral("progresso: ") + progresso->Label1->text()
                                 + (progresso->Label2->isHidden() ? QString() : QStringLiteral(" + ") + progresso->Label2->text());
        }
        // False lets the event go on to its window; true would swallow it and change what is being
        // tested.
        return false;
    }
};

// Terminal 7 on page 0 of the BREVATINA edition under the fiscal module,
// with the fake printer (coupon 4512), the service's account in PADRAO, two
// medicines in the catalogue and request 77 of them in PREAUTORIZACAOFP.
class VendaPrograma : public test::TelaDeVenda
{
protected:
    VendaPrograma()
    {
        db.execute(QStringLiteral("UPDATE PADRAO SET MODULO = 'BREVATINA', LOGINFARMACIAPOPULAR = 'farmacia01', "
                                  "SENHAFARMACIAPOPULAR = 's3nha', DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N', "
                                  "ENTERPARAPESQUISAR = 'N'"));
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, ESTOQUEATUAL) "
                                  "VALUES ('7896004703398', 'LOSARTANA 50MG', 9, 100)"));
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, ESTOQUEATUAL) "
                                  "VALUES ('7891058017392', 'SALBUTAMOL SPRAY', 5, 100)"));
        const char *preAutorizacao =
            "INSERT INTO PREAUTORIZACAOFP (SOLICITACAO, AUTORIZACAO, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, "
            "QUANTIDADEINTEGRAL, VALORUNITARIOGOVERNO, VALORUNITARIOPACIENTE) VALUES (77, '1234567890123', ?, ?, ?, ?, ?, ?)";
        // Numeric carries its scale, so 600000 with 4 decimals is 60 and 20000 is 2. The two rows'
        // patient values, 0,90 and 0,50, add up to the 1,40 used below, and the government's 8,10
        // and 1 to 9,10.
        db.execute(QString::fromLatin1(preAutorizacao),
                   {LosartanaVendaFP, QStringLiteral("LOSARTANA 50MG"), fb::Value(fb::Numeric{600000, 4}),
                    fb::Value(fb::Numeric{20000, 4}), fb::toValue(reais(u"8,10")), fb::toValue(reais(u"0,90"))});
        db.execute(QString::fromLatin1(preAutorizacao),
                   {SalbutamolVendaFP, QStringLiteral("SALBUTAMOL SPRAY"), fb::Value(fb::Numeric{10000, 4}),
                    fb::Value(fb::Numeric{10000, 4}), fb::toValue(reais(u"1")), fb::toValue(reais(u"0,50"))});
        // The printer is handed over to dm, while ecf keeps a plain pointer for the tests to set
        // its state. The pointer must be taken before the move, which empties the unique_ptr.
        auto falsa = std::make_unique<test::ImpressoraFiscalFalsa>();
        ecf = falsa.get();
        // This coupon number comes back in the requests to the service, in the e-Pharma exchange
        // and in the recorded sale, which ties the three to the printer.
        ecf->coo = 4512;
        dm.DefineECF(std::move(falsa));
        // The hook runs inside the modal form's own loop, so the key press that opened the form
        // returns to the test after atende has dealt with it.
        outroFormulario = [this](QDialog &form) { atende(form); };
    }

    void TearDown() override
    {
        for (const QString &classe : {FormPedidoVendaFP, FormPedidoVendaEpharma, QStringLiteral("TFormaPagamento")})
            RegistroFormularios::retira(classe);
        TelaDeVenda::TearDown();
    }

    // The screen on page 0 under module `modulo`, the stand-ins of the order
    // forms registered over the program's.
    void abrePaginaItens(int modulo = 2)
    {
        abreTela();
        for (const QString &classe : {FormPedidoVendaFP, FormPedidoVendaEpharma, QStringLiteral("TFormaPagamento")}) {
            RegistroFormularios::registra(classe, [classe](QWidget *dono) -> QWidget * {
                auto *form = new QDialog(dono);
                form->setObjectName(classe);
                return form;
            });
        }
        // With module 2, a sale whose AutorizacaoPrograma is false goes to payment without the
        // window of the two shares; with module 1 that window opens even so. The default of 2 is
        // what vendaAteConfirmacao relies on.
        pdv->DefineModulo(modulo);
        iniciaVenda();
    }

    void ini(const QString &secao, const QString &chave, const QString &valor)
    {
        IniFile(pasta.path(DolveroIniName)).writeString(secao, chave, valor);
    }

    // Every modal form but the message panel and the password prompts.
    void atende(QDialog &form)
    {
        // The stand-ins are plain dialogs named after the form they play.
        const QString classe = form.metaObject() == &QDialog::staticMetaObject
                                   ? form.objectName()
                                   : RegistroFormularios::nomeDaClasse(*form.metaObject());
        // The name is noted before the form is handled, so a form that is rejected or escaped
        // still counts as opened.
        formularios << classe;
        if (classe == FormPedidoVendaFP || classe == FormPedidoVendaEpharma) {
            // An accepted order hands its request over as its form does.
            if (!pedidoAceito.isEmpty()) {
                // An empty pedidoAceito cannot stand for an accepted order, since the empty text
                // is what selects the cancelled path.
                pdv->Edit1->setText(pedidoAceito);
                pdv->AutorizacaoPrograma = true;
                // The picture's Tag tells the programmes apart: 0 for the form TFrmCadAutorizacao
                // and 1 for TFrmEpharma. The closing window and the confirmation later choose by
                // it.
                pdv->Image3->setProperty("Tag", classe == FormPedidoVendaFP ? 0 : 1);
                form.accept();
            } else {
                form.reject();
            }
        } else if (auto *fechamento = qobject_cast<TFechamentoFarmaciaPopular *>(&form)) {
            // A closing window that a test did not expect fails here with a clear assertion
            // instead of throwing from an empty std::function.
            ASSERT_TRUE(fechamentoVisto);
            fechamentoVisto(*fechamento);
        } else if (classe == QStringLiteral("TFormaPagamento")) {
            form.accept();
        } else {
            // Forms without a part in these tests, such as TLancManual, are dismissed so that the
            // modal loop ends; their name in formularios is the evidence that they opened.
            QTest::keyClick(&form, Qt::Key_Escape);
        }
    }

    // Back to the idle panel, whatever became of the sale.
    void voltaAoPainelLivre()
    {
        // One ESC may leave just one level of the screen, so it is repeated, but three times at
        // most: a screen that is stuck fails the assertion below instead of looping forever.
        for (int vez = 0; vez < 3 && !pdv->painelLivre(); ++vez) {
            int esc = Qt::Key_Escape;
            pdv->FormKeyDown(esc);
        }
        ASSERT_TRUE(pdv->painelLivre());
    }

    // A programme sale of the two medicines (the patient's share 1,40),
    // request 77 authorised as 1234567890123, at the payment's confirmation.
    void vendaAteConfirmacao(int programa, bool aPrazo)
    {
        // abrePaginaItens already leaves a sale open, while later cases come from the idle panel;
        // starting one only when idle lets the same helper serve both.
        if (pdv->painelLivre())
            iniciaVenda();
        item(Caixa, 1, LosartanaVendaFP, QStringLiteral("LOSARTANA 50MG"), u"2", u"9");
        item(Caixa, 2, SalbutamolVendaFP, QStringLiteral("SALBUTAMOL SPRAY"), u"1", u"5");
        // The totals are set by hand, as the order form would have left them: 2 x 9 + 5 = 23 for
        // the sale, 0,90 + 0,50 = 1,40 for the patient and 8,10 + 1 = 9,10 for the government.
        pdv->TotalVenda = reais(u"23");
        pdv->TotalPacienteFP = reais(u"1,40");
        pdv->TotalGovernoFP = reais(u"9,10");
        pdv->SolicitacaoFP = 77;
        pdv->AutorizacaoFP = QStringLiteral("1234567890123");
        pdv->UsuarioVendedorFP = QStringLiteral("98765432100");
        pdv->SenhaVendedorFP = QStringLiteral("senha-da-maria");
        // Left true, F12 would open the window of the two shares first and the payment page would
        // not be reached with this single key.
        pdv->AutorizacaoPrograma = false;
        pdv->Label8->setText(aPrazo ? TPDV::VendaAPrazo : TPDV::VendaAVista);
        pdv->Image3->setProperty("Tag", programa);
        pdv->Image3->show();
        tecla(Qt::Key_F12);
        // A cash sale passes through the payment page, where two Returns accept the amount and the
        // payment; a credit sale goes from the items to the final page at once.
        if (!aPrazo) {
            ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Return);
        }
        ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
        ASSERT_FALSE(pdv->Label31->isHidden());
    }

    // The confirmed sale is recorded as a programme sale of request 77, its
    // programme row keeping the printer's coupon the programme was told of;
    // then it is taken away for the next case.
    void vendaChegouAoProcedimento()
    {
        // DISTINCT folds the sale's rows into one, so a size of 1 proves both that something was
        // recorded and that its rows agree on the flag. On failure the messages and panels seen so
        // far are printed, as they usually tell why the sale stopped.
        const auto vendas = db.query(QStringLiteral("SELECT DISTINCT FARMACIAPOPULAR FROM VENDAS"));
        ASSERT_EQ(vendas.size(), 1u) << (textos() + paineis).join(u'|').toStdString();
        EXPECT_EQ(vendas.front().string(QStringLiteral("FARMACIAPOPULAR")), QStringLiteral("Y"));
        const auto programa = db.query(QStringLiteral("SELECT SOLICITACAO, NUMEROCUPOMFISCAL FROM VENDASFARMACIAPOPULAR"));
        ASSERT_EQ(programa.size(), 1u);
        EXPECT_EQ(programa.front().integer(QStringLiteral("SOLICITACAO")), 77);
        EXPECT_EQ(programa.front().integer(QStringLiteral("NUMEROCUPOMFISCAL")), 4512);
        db.execute(QStringLiteral("DELETE FROM ITENSVENDAFARMACIAPOPULAR"));
        db.execute(QStringLiteral("DELETE FROM VENDASFARMACIAPOPULAR"));
        db.execute(QStringLiteral("DELETE FROM VENDAS"));
    }

    // Counts the rows of this till in AUXVENDAS, the sale in progress. It must be 0 again once a
    // sale is cancelled or has been recorded.
    std::int64_t itensDaVenda() { return linhas(QStringLiteral("AUXVENDAS"), Caixa); }

    test::ImpressoraFiscalFalsa *ecf = nullptr;
    // Names of the forms in the order they opened. The list keeps growing until a test clears it,
    // so it is emptied just before the keys whose effect is checked.
    QStringList formularios;
    QString pedidoAceito; // empty: the order form is cancelled
    // The tests store lambdas that refer to variables of one loop pass, so each pass must set its
    // own before a closing window can open.
    std::function<void(TFechamentoFarmaciaPopular &)> fechamentoVisto;
};

QString programaClienteNaPastaFP(const QString &pasta)
{
    // Matching by prefix also finds the packed GBASMSB.EXE_, so an empty result means that neither
    // the program nor a leftover of its transfer is in the folder.
    for (const QString &nome : QDir(pasta).entryList(QDir::Files))
        if (nome.startsWith(QLatin1String("gbasmsb"), Qt::CaseInsensitive))
            return nome;
    return {};
}

TEST_F(VendaPrograma, TheProgrammePanelOpensOnlyInTheEditionUnderAModuleAndHasItsOwnKeys)
{
    abrePaginaItens();
    // A null message or form means that none may appear. With the panel refused, F2 falls back to
    // manual entry if LancManual is on and does nothing if it is off; a printer in the middle of a
    // sale gives the warning instead. The case that opens the panel stands last, because the keys
    // tried after the loop need it open.
    const struct
    {
        const char *modulo;
        int tag;
        bool lancManual;
        EstadoECF estado;
        bool painel;
        const char *mensagem;
        const char *formulario;
    } casos[] = {
        {"DOLVERO", 2, true, EstadoECF::Livre, false, nullptr, "TLancManual"},
        {"BREVATINA", 0, false, EstadoECF::Livre, false, nullptr, nullptr},
        {"BREVATINA", 0, true, EstadoECF::Livre, false, nullptr, "TLancManual"},
        {"BREVATINA", 1, false, EstadoECF::Venda, false,
         "A venda já foi iniciada!!! Para alterar a venda clique em ESC para cancelar a atual!!!", nullptr},
        {"BREVATINA", 2, true, EstadoECF::Livre, true, nullptr, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.modulo) + " " + std::to_string(c.tag));
        db.execute(QStringLiteral("UPDATE PADRAO SET MODULO = ?"), {QString::fromLatin1(c.modulo)});
        // PADRAO was changed directly in the database, so the table the program holds has to be
        // read again or it would still show the previous edition.
        dm.TBPadrao.atualiza();
        DolveroConfig(pasta.path()).writeBool(QStringLiteral("LancManual"), c.lancManual);
        pdv->DefineModulo(c.tag);
        ecf->estadoAtual = c.estado;
        mensagens.asked.clear();
        formularios.clear();
        tecla(Qt::Key_F2);
        EXPECT_EQ(!pdv->PnPBM->isHidden(), c.painel);
        EXPECT_EQ(textos(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
        EXPECT_EQ(formularios, c.formulario ? QStringList{QString::fromLatin1(c.formulario)} : QStringList());
    }

    // The panel's keys: F4 to F6 are not built yet, ESC closes it and the sale goes on.
    mensagens.asked.clear();
    // Four keys but three messages: F4, F5 and F6 answer with the notice, while F8 adds none and
    // leaves the panel as it is.
    for (Qt::Key k : {Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F8})
        tecla(k);
    EXPECT_EQ(textos(), QStringList(3, QStringLiteral("Rotina em Construção!!!")));
    // This ESC is taken by the panel alone. If it reached the sale as well, the items page checked
    // below would be gone.
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(pdv->PnPBM->isHidden());
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaItens));
}

TEST_F(VendaPrograma, AStartedOrderGoesOnAsTheItemEntryOfItsRequestOrLeavesAnOrdinarySale)
{
    // The client program is there: no server is asked (none listens).
    test::writeBytes(pasta.path(QStringLiteral("GbAsMsB.ExE")), "#!/bin/sh\n");
    ini(SecaoServidoresFabricante, QStringLiteral("ServidorArquivos"), QStringLiteral("127.0.0.1"));
    ini(SecaoServidoresFabricante, QStringLiteral("PortaArquivos"), QString::number(test::ServidorFtp::portaFechada()));
    abrePaginaItens();
    // The F2 cases come first because the F3 ones delete the client program, and nothing puts it
    // back for a later case.
    const struct
    {
        Qt::Key tecla;
        bool programaCliente;
        const char *aceito;
        const char *formulario;
        int tag;
    } casos[] = {
        {Qt::Key_F2, true, "", "TFrmCadAutorizacao", 0},
        {Qt::Key_F2, true, "7896004703398", "TFrmCadAutorizacao", 0},
        // e-Pharma never needs the client program.
        {Qt::Key_F3, false, "", "TFrmEpharma", 0},
        {Qt::Key_F3, false, "7891058017392", "TFrmEpharma", 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.formulario) + " " + c.aceito);
        if (!c.programaCliente)
            QFile::remove(pasta.path(QStringLiteral("GbAsMsB.ExE")));
        // The value 55 is planted to tell the two outcomes apart: an accepted order keeps it,
        // while a cancelled one must reset the field to 0.
        pdv->quadro().grava(QuadroVenda::FPSolicitacao, 55);
        pedidoAceito = QString::fromLatin1(c.aceito);
        mensagens.asked.clear();
        formularios.clear();
        // This F2 opens the panel; the key after it is read by the panel, where F2 asks for
        // TFrmCadAutorizacao and F3 for TFrmEpharma.
        tecla(Qt::Key_F2);
        ASSERT_FALSE(pdv->PnPBM->isHidden());
        tecla(c.tecla);

        EXPECT_EQ(formularios, QStringList{QString::fromLatin1(c.formulario)});
        EXPECT_EQ(textos(), QStringList());
        EXPECT_TRUE(pdv->PnPBM->isHidden());
        const bool aceito = !pedidoAceito.isEmpty();
        EXPECT_EQ(!pdv->Image3->isHidden(), aceito);
        EXPECT_EQ(!pdv->Panel14->isHidden(), aceito);
        // The caption is the same for both programmes once an order is accepted, so the difference
        // between them has to be read from the Tag of Image3.
        EXPECT_EQ(pdv->Panel14->text(), aceito ? QStringLiteral("FARMÁCIA POPULAR") : QStringLiteral("VENDA PERSONALIZADA"));
        // Edit1 is empty in both outcomes: after a cancelled order nothing was put there, and
        // after an accepted one the item entry has consumed the text.
        EXPECT_EQ(pdv->Edit1->text(), QString());
        EXPECT_EQ(pdv->quadro().le(QuadroVenda::FarmaciaPopular), aceito);
        EXPECT_EQ(pdv->quadro().le(QuadroVenda::FPSolicitacao), aceito ? 55 : 0);
        // The request went through the item entry: here a product's code.
        const auto linhasItens = db.query(QStringLiteral("SELECT CODIGOPRODUTO FROM AUXVENDAS WHERE CAIXA = 7"));
        if (aceito) {
            ASSERT_EQ(linhasItens.size(), 1u);
            EXPECT_EQ(linhasItens.front().string(QStringLiteral("CODIGOPRODUTO")), pedidoAceito);
            EXPECT_EQ(pdv->Image3->property("Tag").toInt(), c.tag);
        } else {
            EXPECT_TRUE(linhasItens.empty());
        }
        // The cancelled case leaves an ordinary sale open and the accepted one a sale with an
        // item; both are closed so that the next case begins with an empty one.
        voltaAoPainelLivre();
        iniciaVenda();
    }
}

TEST_F(VendaPrograma, AMissingClientProgramIsFetchedAndInflatedBeforeTheOrderOrNothingOfItIsLeft)
{
    QTemporaryDir remota;
    ASSERT_TRUE(remota.isValid());
    const QString remoto = QDir(remota.path()).filePath(QStringLiteral("GBASMSB.EXE_"));
    test::ServidorFtp servidor(remota.path());
    ASSERT_GT(servidor.porta, 0);
    ini(SecaoServidoresFabricante, QStringLiteral("ServidorArquivos"), QStringLiteral("127.0.0.1"));
    ini(SecaoServidoresFabricante, QStringLiteral("UsuarioArquivos"), QStringLiteral("abc"));
    ini(SecaoServidoresFabricante, QStringLiteral("SenhaArquivos"), QStringLiteral("senha"));
    abrePaginaItens();
    const QByteArray programa = test::programaFalso(70000, 5);
    const QByteArray compactado = test::zlibDe(programa);
    // The order is part of the expectation: the connection notice shows first and the progress
    // window after it. The whole list is compared, so an extra window or a second progress line
    // would fail.
    const QStringList janelasDoDownload{QStringLiteral("mensagem: Aguarde... Conectando com Servidor de Arquivos!!!"),
                                        QStringLiteral("progresso: Aguarde... Baixando o arquivo!!!")};

    enum class Servidor { Cortado, SemArquivo, Fora, Inteiro };
    const struct
    {
        Servidor servidor;
        bool baixa;
    } casos[] = {
        {Servidor::Cortado, false},
        {Servidor::SemArquivo, false},
        {Servidor::Fora, false},
        {Servidor::Inteiro, true},
    };
    // The whole file is served in the last case only. Once the program has been installed, F2
    // would find it and the failures could no longer be provoked.
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.servidor));
        // Whatever the previous case served is removed first; for SemArquivo this is the entire
        // preparation, as the server then runs without the file.
        QFile::remove(remoto);
        if (c.servidor == Servidor::Cortado)
            test::writeBytes(remoto, compactado.left(compactado.size() / 2));
        if (c.servidor == Servidor::Inteiro)
            test::writeBytes(remoto, compactado);
        // The port is written again for each case because Fora swaps in one where nothing listens,
        // and the case after it needs the real one back.
        ini(SecaoServidoresFabricante, QStringLiteral("PortaArquivos"),
            QString::number(c.servidor == Servidor::Fora ? test::ServidorFtp::portaFechada() : servidor.porta));
        // What an earlier transfer left is never what is inflated.
        test::writeBytes(pasta.path(QStringLiteral("GBASMSB.EXE_")), "restos de outra vez");
        mensagens.asked.clear();
        formularios.clear();
        JanelasMostradasFP janelas;
        // A failed download may leave the panel open. Pressing F2 blindly twice would then start
        // the order one key too early, so the first press depends on the panel.
        if (pdv->PnPBM->isHidden())
            tecla(Qt::Key_F2);
        tecla(Qt::Key_F2);

        // The notice that the program is absent comes in each case; a failure adds a second
        // message, and success goes straight on to the order form.
        const QStringList avisos{TPDV::ProgramaClienteAusente};
        if (c.baixa) {
            EXPECT_EQ(textos(), avisos);
            EXPECT_EQ(janelas.mostradas, janelasDoDownload);
            EXPECT_EQ(test::readBytes(pasta.path(QStringLiteral("gbasmsb.exe"))), programa);
            EXPECT_EQ(formularios, QStringList{FormPedidoVendaFP});
        } else {
            EXPECT_EQ(textos(), avisos + QStringList{TPDV::FalhaDownloadProgramaCliente});
            EXPECT_EQ(programaClienteNaPastaFP(pasta.path()), QString());
            EXPECT_EQ(formularios, QStringList());
            EXPECT_TRUE(pdv->Image3->isHidden());
            EXPECT_TRUE(pdv->Panel14->isHidden());
        }
        // Both windows are non-modal and nobody dismisses them here, so the code that showed them
        // must close them on the failing paths too.
        EXPECT_EQ(TFrmMensagem::aberta(), nullptr);
        EXPECT_EQ(TFrmNonStop::aberta(), nullptr);
    }
}

QByteArray respostaServicoVendaFP(const QString &operacao, const QString &campos)
{
    // The two values go in through one call of arg, which replaces both markers in a single pass;
    // a percent sign followed by a digit inside the fields would therefore not be taken for a
    // marker.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                          "<ns1:%1Response xmlns:ns1=\"http://servico.farmaciapopular.invalid/\"><%1Return>%2</%1Return>"
                          "</ns1:%1Response></soapenv:Body></soapenv:Envelope>")
        .arg(operacao, campos)
        .toUtf8();
}

// The answer's medicines: the first of the request, with its status.
const QString MedicamentosRespostaVendaFP =
    QStringLiteral("<arrMedicamentoDTO><MedicamentoDTO><coCodigoBarra>7896004703398</coCodigoBarra>"
                   "<inAutorizacaoMedicamento>00SM</inAutorizacaoMedicamento></MedicamentoDTO></arrMedicamentoDTO>");

QByteArray respostaAutorizacaoVendaFP(const char *status, const char *erro = "")
{
    // The markers follow the order of the XML, error first and status second, which is the reverse
    // of the parameters.
    return respostaServicoVendaFP(QStringLiteral("confirmarAutorizacao"),
                             MedicamentosRespostaVendaFP
                                 + QStringLiteral("<descMensagemErro>%1</descMensagemErro>"
                                                  "<inAutorizacaoSolicitacao>%2</inAutorizacaoSolicitacao>")
                                       .arg(QLatin1String(erro), QLatin1String(status)));
}

QByteArray respostaRecebimentoVendaFP(const char *codigo, const char *texto)
{
    // The same text fills the linked receipt and the return message. A confirmed delivery is then
    // checked by the first and a refused one by the second, with a single text per case.
    return respostaServicoVendaFP(QStringLiteral("confirmarRecebimento"),
                             MedicamentosRespostaVendaFP
                                 + QStringLiteral("<codigoRetorno>%1</codigoRetorno><cupomVinculado>%2</cupomVinculado>"
                                                  "<mensagemRetorno>%2</mensagemRetorno>")
                                       .arg(QLatin1String(codigo), QLatin1String(texto)));
}

TEST_F(VendaPrograma, TheServiceConfirmsTheAuthorisationAndTheDeliveryBeforeTheSaleIsRecordedOrItIsCancelled)
{
    // Set in both spellings so that a proxy configured in the environment does not take the
    // requests meant for the local server.
    qputenv("no_proxy", "*");
    qputenv("NO_PROXY", "*");
    QTemporaryDir certificados;
    const test::CertificadoTeste certificado = test::CertificadoTeste::cria(certificados.path(), QStringLiteral("fp"));
    // The settings written below give an address but no port, so the server has to stand at the
    // fixed port the program calls.
    test::ServidorHttps servico(certificado, QStringLiteral("127.0.0.1"), 9443);
    ASSERT_GT(servico.porta, 0);
    ini(QStringLiteral("FARMACIAPOPULAR"), QStringLiteral("Namespace"), QStringLiteral("http://servico.farmaciapopular.invalid/"));
    ini(QStringLiteral("FARMACIAPOPULAR"), QStringLiteral("ServidorProducao"), QStringLiteral("127.0.0.1"));
    // The test's own certificate is named as the authority; without it the TLS handshake with the
    // local server would be refused before a request arrived.
    ini(QStringLiteral("FARMACIAPOPULAR"), QStringLiteral("ArquivoCA"), certificado.certificado);
    abrePaginaItens();

    enum class Fim { Confirmada, Recusada, Falha };
    // The number of requests shows how far the confirmation went: the delivery is asked for only
    // after the authorisation passed, so a refusal or a lost connection at the first step leaves
    // it at 1. Statuses 00A and 42A both let the sale go on, 01A does not; for the delivery 00R
    // passes and 03R refuses.
    const struct
    {
        int programa;
        bool aPrazo;
        QByteArray autorizacao;
        QByteArray recebimento;
        int pedidos;
        Fim fim;
        const char *recusa; // the refusal's text, or the delivery's linked receipt
    } casos[] = {
        {0, false, respostaAutorizacaoVendaFP("00A"), respostaRecebimentoVendaFP("00R", "FARMACIA POPULAR@AUTORIZACAO 123"), 2, Fim::Confirmada,
         "FARMACIA POPULAR\r\nAUTORIZACAO 123"},
        {0, false, respostaAutorizacaoVendaFP("42A"), respostaRecebimentoVendaFP("00R", "CUPOM"), 2, Fim::Confirmada, "CUPOM"},
        // A credit sale goes to this service whatever the picture.
        {1, true, respostaAutorizacaoVendaFP("00A"), respostaRecebimentoVendaFP("00R", "CUPOM"), 2, Fim::Confirmada, "CUPOM"},
        {0, false, respostaAutorizacaoVendaFP("01A", "PRAZO EXPIRADO"), {}, 1, Fim::Recusada, "PRAZO EXPIRADO"},
        {0, false, respostaAutorizacaoVendaFP("00A"), respostaRecebimentoVendaFP("03R", "CUPOM JA INFORMADO"), 2, Fim::Recusada,
         "CUPOM JA INFORMADO"},
        {0, false, {}, {}, 1, Fim::Falha, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(&c - casos));
        vendaAteConfirmacao(c.programa, c.aPrazo);
        // Requests are forgotten once the sale has been prepared and before the confirming key, so
        // the count below belongs to this key alone.
        servico.esquecePedidos();
        // The server closes the connection without an answer, which must be told apart from an
        // answer that refuses.
        if (c.fim == Fim::Falha)
            servico.responde({}, 200, test::ServidorHttps::Modo::Fecha);
        else
            servico.respondeConforme({{"confirmarAutorizacao", c.autorizacao}, {"confirmarRecebimento", c.recebimento}});
        mensagens.asked.clear();
        paineis.clear();
        formularios.clear();
        QStringList recusa;
        // Called while the refusal window is open, from inside the Return pressed below. What it
        // reads is kept in recusa, which stays empty if no window appears.
        fechamentoVisto = [&](TFechamentoFarmaciaPopular &janela) {
            EXPECT_TRUE(janela.IB_Grid1->isHidden());
            recusa = janela.Memo1->toPlainText().split(u'\n');
            // Over a refusal F12 confirms nothing; ESC closes it.
            QTest::keyClick(janela.Memo1, Qt::Key_F12);
            EXPECT_TRUE(janela.isVisible());
            QTest::keyClick(janela.Memo1, Qt::Key_Escape);
        };
        tecla(Qt::Key_Return);

        const std::vector<test::ServidorHttps::Pedido> pedidos = servico.pedidos();
        ASSERT_EQ(int(pedidos.size()), c.pedidos);
        // Coupon, authorisation, login and seller are looked for between angle brackets, so a
        // value must fill its whole element and not merely be part of a longer one.
        for (const auto &pedido : pedidos)
            for (const char *valor : {">4512<", ">1234567890123<", ">farmacia01<", ">98765432100<"})
                EXPECT_TRUE(pedido.corpo.contains(valor)) << valor;
        EXPECT_TRUE(pedidos.front().corpo.contains(">77<"));
        // The answers name just the first medicine. Finding the second one's code here shows that
        // the delivery request is built from the request's own items and not from the
        // authorisation's answer.
        if (c.pedidos == 2) {
            EXPECT_TRUE(pedidos.back().corpo.contains(SalbutamolVendaFP.toLatin1()));
        }

        switch (c.fim) {
        case Fim::Confirmada:
            EXPECT_EQ(pdv->RetornoAutorizacaoFP, QStringLiteral("OK"));
            // In the first case the @ of the service's text has become a line break, giving
            // FARMACIA POPULAR and AUTORIZACAO 123 on two lines.
            EXPECT_EQ(pdv->RetornoRecebimentoFP, QString::fromLatin1(c.recusa));
            EXPECT_FALSE(paineis.contains(TPDV::VendaNaoAutorizada));
            EXPECT_TRUE(recusa.isEmpty());
            if (!c.aPrazo)
                vendaChegouAoProcedimento();
            break;
        case Fim::Recusada:
            ASSERT_GE(recusa.size(), 7);
            // The answer brings a bar code and a status, so the description beside the code has to
            // come from the data held here. The lines are title, blank, reason, blank, medicine,
            // its status, blank; what follows them is not compared.
            EXPECT_EQ(recusa.mid(0, 7), (QStringList{QStringLiteral("SOLICITAÇÃO NÃO AUTORIZADA"), QString(),
                                                     QString::fromLatin1(c.recusa), QString(),
                                                     QStringLiteral("7896004703398 - LOSARTANA 50MG"),
                                                     QStringLiteral("00SM"), QString()}));
            EXPECT_EQ(paineis, QStringList{TPDV::VendaNaoAutorizada});
            EXPECT_TRUE(pdv->painelLivre());
            EXPECT_EQ(itensDaVenda(), 0);
            break;
        case Fim::Falha:
            ASSERT_EQ(paineis.size(), 1);
            // A lost connection has its own text. The refusal's panel would tell the operator that
            // the programme had decided, when no decision was received.
            EXPECT_NE(paineis.front(), TPDV::VendaNaoAutorizada);
            EXPECT_TRUE(recusa.isEmpty());
            EXPECT_TRUE(pdv->painelLivre());
            EXPECT_EQ(itensDaVenda(), 0);
            break;
        }
        EXPECT_EQ(TFrmMensagem::aberta(), nullptr);
        voltaAoPainelLivre();
    }

    // A patient with nothing to pay: F12 confirms the payment and the sale
    // at once, and the sale is recorded without another key.
    db.execute(QStringLiteral("UPDATE PREAUTORIZACAOFP SET VALORUNITARIOPACIENTE = 0 WHERE SOLICITACAO = 77"));
    servico.respondeConforme({{"confirmarAutorizacao", respostaAutorizacaoVendaFP("00A")},
                              {"confirmarRecebimento", respostaRecebimentoVendaFP("00R", "CUPOM")}});
    iniciaVenda();
    item(Caixa, 1, LosartanaVendaFP, QStringLiteral("LOSARTANA 50MG"), u"2", u"9");
    item(Caixa, 2, SalbutamolVendaFP, QStringLiteral("SALBUTAMOL SPRAY"), u"1", u"5");
    pdv->TotalVenda = reais(u"23");
    pdv->TotalPacienteFP = Money();
    // The government now bears the patient's part too: 9,10 + 1,40 = 10,50.
    pdv->TotalGovernoFP = reais(u"10,50");
    pdv->AutorizacaoPrograma = false;
    pdv->Label8->setText(TPDV::VendaAVista);
    pdv->Image3->setProperty("Tag", 0);
    pdv->Image3->show();
    servico.esquecePedidos();
    tecla(Qt::Key_F12);
    // Both requests were made by F12 alone, without the Returns that the other cash cases need at
    // the payment and at the confirmation.
    EXPECT_EQ(servico.pedidos().size(), 2u);
    vendaChegouAoProcedimento();
    EXPECT_EQ(pdv->RetornoRecebimentoFP, QStringLiteral("CUPOM"));
    EXPECT_EQ(itensDaVenda(), 0);
}

TEST_F(VendaPrograma, AnEPharmaSaleIsConfirmedByTheThirdTryOrCancelledAfterThree)
{
    QTemporaryDir troca;
    ASSERT_TRUE(troca.isValid());
    QDir(troca.path()).mkpath(QStringLiteral("ENV"));
    QDir(troca.path()).mkpath(QStringLiteral("REC"));
    dm.PBM->Pathenvio = troca.filePath(QStringLiteral("ENV"));
    dm.PBM->PathRec = troca.filePath(QStringLiteral("REC"));
    dm.PBM->VinculadoTXT = troca.filePath(QStringLiteral("CUPOM.TXT"));
    dm.PBM->TipoConvenio = TConvenio::Epharma;
    dm.PBM->NuAutorizacao = QStringLiteral("AUT000000077");
    // The responder is given the same two folders as the PBM object, which is why they are created
    // and assigned before it.
    test::RespondedorPbm programa(dm.PBM->Pathenvio, dm.PBM->PathRec);
    abrePaginaItens();

    // The first text has eight characters and the reason starts at position 9, right behind it.
    // The accepted answer differs in its ending, OK in place of NO.
    const QByteArray recusa = test::RespondedorPbm::linha({{1, "004203NO"}, {9, "AUTORIZACAO VENCIDA"}});
    // Silence and refusal both use up a try. The second case has a silent try between two refusals
    // and still shows the refusal's reason; with three silent tries there is no reason to show and
    // the general text appears.
    const struct
    {
        std::vector<QByteArray> respostas; // empty: no answer
        const char *painel;                // none: confirmed
    } casos[] = {
        {{{}, {}, "004203OK\r\nCUPOM E-PHARMA\r\n"}, nullptr},
        {{recusa, {}, recusa}, "AUTORIZACAO VENCIDA"},
        {{{}, {}, {}}, "Falha na confirmação da venda!!!"},
    };
    // The responder's list is not cleared between cases, so the count is compared with the one
    // before: 3, then 6, then 9.
    std::size_t antes = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(&c - casos));
        vendaAteConfirmacao(1, false);
        // The three answers are queued before the confirming key because the tries run one after
        // another inside it, leaving the test no chance to step in.
        for (const QByteArray &resposta : c.respostas) {
            if (resposta.isEmpty())
                programa.naoResponde();
            else
                programa.responde(resposta);
        }
        paineis.clear();
        mensagens.asked.clear();
        tecla(Qt::Key_Return);

        ASSERT_EQ(programa.requisicoes().size(), antes + 3);
        // The terminal and the printer's coupon.
        EXPECT_EQ(programa.requisicoes().back().mid(4, 12), QByteArray("030007004512"));
        antes = programa.requisicoes().size();
        if (!c.painel) {
            EXPECT_EQ(pdv->RetornoRecebimentoFP, QStringLiteral("OK"));
            vendaChegouAoProcedimento();
        } else {
            EXPECT_EQ(pdv->RetornoRecebimentoFP, QStringLiteral("ERRO"));
            ASSERT_EQ(paineis.size(), 1);
            // The panel's text may carry blanks around the programme's reason, so they are trimmed
            // before comparing.
            EXPECT_EQ(paineis.front().trimmed(), QString::fromUtf8(c.painel));
            EXPECT_TRUE(pdv->painelLivre());
            EXPECT_EQ(itensDaVenda(), 0);
        }
        voltaAoPainelLivre();
    }
}

TEST_F(VendaPrograma, ClosingTheItemsOfAProgrammeSaleShowsTheTwoSharesAndChargesThePatientsOne)
{
    abrePaginaItens();
    // F12 in the window accepts the shares and leads to the payment, ESC cancels the sale. Module
    // 1 opens the window even without the authorisation flag, whereas module 2 skips it. In the
    // last case the charge is 1,40 - 0,40 = 1; the cases accepted in the window carry the same
    // discount and still charge 1,40.
    const struct
    {
        int modulo;
        bool autorizada;
        int programa;
        Qt::Key tecla; // in the window; none: no window
        const char *governo;
        const char *paciente;
        const char *colunas;
        const char16_t *total; // empty: the sale cancelled
    } casos[] = {
        {2, true, 0, Qt::Key_F12, "PARCELA PAGA PELO GOVERNO:", "PARCELA PAGA PELO PACIENTE:",
         "Descrição|Vl.Paciente|Vl.Governo|Quantidade", u"1,40"},
        {2, true, 1, Qt::Key_Escape, "VALOR DO REPASSE (E-PHARMA):", "VALOR A RECEBER DO CLIENTE:",
         "Descrição|Vl.Cliente|Vl.Repasse|Quantidade", u""},
        {1, false, 0, Qt::Key_F12, "PARCELA PAGA PELO GOVERNO:", "PARCELA PAGA PELO PACIENTE:",
         "Descrição|Vl.Paciente|Vl.Governo|Quantidade", u"1,40"},
        // A programme sale not authorised here (a loaded pre-sale): its share and the sale's discount.
        {2, false, 0, Qt::Key_unknown, nullptr, nullptr, nullptr, u"1"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(&c - casos));
        pdv->DefineModulo(c.modulo);
        if (pdv->painelLivre())
            iniciaVenda();
        item(Caixa, 1, LosartanaVendaFP, QStringLiteral("LOSARTANA 50MG"), u"2", u"9");
        // One item, 2 x 9 = 18. The window nevertheless lists two rows, because its grid shows the
        // medicines stored for request 77 and not the items of the sale.
        pdv->TotalVenda = reais(u"18");
        pdv->TotalPacienteFP = reais(u"1,40");
        pdv->TotalGovernoFP = reais(u"9,10");
        pdv->ValorAcrescimoDesconto = reais(u"-0,40");
        // The request number must be set before F12, since it selects the rows the window shows.
        pdv->SolicitacaoFP = 77;
        pdv->AutorizacaoPrograma = c.autorizada;
        pdv->Image3->setProperty("Tag", c.programa);
        pdv->Image3->show();
        formularios.clear();
        QStringList visto;
        fechamentoVisto = [&](TFechamentoFarmaciaPopular &janela) {
            QStringList titulos;
            for (int coluna = 0; coluna < janela.IB_Grid1->model()->columnCount(); ++coluna)
                titulos << janela.IB_Grid1->model()->headerData(coluna, Qt::Horizontal).toString();
            visto << janela.Label1->text() << janela.StaticText1->text() << janela.Label2->text()
                  << janela.StaticText2->text() << titulos.join(u'|')
                  << QString::number(janela.IB_Grid1->model()->rowCount())
                  << QString::number(janela.Image1->isVisibleTo(&janela)) + QString::number(janela.Image2->isVisibleTo(&janela));
            QTest::keyClick(janela.IB_Grid1, c.tecla);
        };
        tecla(Qt::Key_F12);

        if (c.governo) {
            EXPECT_EQ(visto, (QStringList{QString::fromUtf8(c.governo), QStringLiteral("R$ 9,10"),
                                          QString::fromUtf8(c.paciente), QStringLiteral("R$ 1,40"),
                                          QString::fromUtf8(c.colunas), QStringLiteral("2"),
                                          c.programa == 0 ? QStringLiteral("10") : QStringLiteral("01")}));
        } else {
            // An empty list proves that the window did not open, as the hook would have filled it
            // with the captions.
            EXPECT_TRUE(visto.isEmpty());
        }
        if (QStringView(c.total).isEmpty()) {
            EXPECT_TRUE(pdv->painelLivre());
            EXPECT_EQ(itensDaVenda(), 0);
        } else {
            EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
            EXPECT_EQ(pdv->TotalVenda, reais(c.total));
            // The payment field must already offer the amount to charge, the patient's part and
            // not the sale's 18.
            EXPECT_EQ(pdv->hhfCurrencyEdit1->value(), reais(c.total));
        }
        pdv->ValorAcrescimoDesconto = Money();
        voltaAoPainelLivre();
    }
}

} // namespace

// The NF-e settings: the signing certificate chosen from the program's
// certificate store (a PKCS#12 file made by `openssl` for the run, imported
// through the choice), the last NF-e number, never below the highest given,
// and the account NF-e are mailed from.

#include "backoffice/configuracoes/TFrmConfigNFE.h"
#include "backoffice/nfe/CertificadosDigitais.h"
#include "backoffice/nfe/TFrmSelecionaCertificado.h"
#include "common/cadastro/AlteracoesPendentes.h"
#include "tests/backoffice/configuracoes/FormularioDeTeste.h"
#include "tests/support/ServidorHttps.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace config_nfe_teste {

const QString SerieLoja = QStringLiteral("5A3F00C1D2E3F405");
const QString TitularLoja = QStringLiteral("LOJA EXEMPLO LTDA:12345678000199");

// loja.pfx, a certificate of a CA locked by "segredo".
struct Pkcs12
{
    Pkcs12()
    {
        test::exportaPkcs12(ca.emite(QStringLiteral("loja"), TitularLoja, {}, SerieLoja), arquivo,
                            QStringLiteral("segredo"));
    }

    test::ScratchDir pasta;
    const test::AutoridadeTeste ca = test::AutoridadeTeste::cria(pasta.path(), QStringLiteral("Autoridade"));
    const QString arquivo = pasta.path(QStringLiteral("loja.pfx"));
};

class ConfigNFE : public test::FormularioDeTeste<TFrmConfigNFE>
{
protected:
    static void SetUpTestSuite() { pkcs12_ = std::make_unique<Pkcs12>(); }
    static void TearDownTestSuite() { pkcs12_.reset(); }
    static const QString &arquivo() { return pkcs12_->arquivo; }

    QString pastaCertificados() const { return PastaCertificados::pastaDoPrograma(pasta.path()); }

    // The certificate button pressed; the choice goes to `escolha`, and the
    // file and password dialogs its import opens take `importacao_`.
    void escolhe(TFrmConfigNFE &f, const std::function<void(TFrmSelecionaCertificado &)> &escolha)
    {
        int escolhas = 0;
        DialogHost::ScopedAnswers respostas(
            [this](const MessageRequest &pedido) { return mensagens.answerer()(pedido); },
            [&](QDialog &dialogo) {
                if (auto *arquivo = qobject_cast<QFileDialog *>(&dialogo)) {
                    auto *nome = arquivo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    ASSERT_NE(nome, nullptr);
                    nome->setText(importacao_.arquivo);
                    static_cast<QDialog *>(arquivo)->accept();
                } else if (auto *senha = qobject_cast<QInputDialog *>(&dialogo)) {
                    EXPECT_EQ(senha->labelText(), TFrmSelecionaCertificado::PerguntaSenha);
                    auto *campo = senha->findChild<QLineEdit *>();
                    ASSERT_NE(campo, nullptr);
                    EXPECT_EQ(campo->echoMode(), QLineEdit::Password);
                    QTest::keyClicks(campo, importacao_.senha);
                    QTest::keyClick(campo, Qt::Key_Return);
                } else {
                    ++escolhas;
                    escolha(dynamic_cast<TFrmSelecionaCertificado &>(dialogo));
                }
            });
        clica(f.sbtnGetCert);
        EXPECT_EQ(escolhas, 1);
    }

    // "Importar Certificado" in the choice, the file and its password given.
    void importa(TFrmSelecionaCertificado &escolha, const QString &arquivo, const QString &senha)
    {
        importacao_ = {arquivo, senha};
        clica(escolha.BtnImportar);
    }

    // The rows of the choice's grid, each as its four cells joined by "|".
    static QStringList linhas(const TFrmSelecionaCertificado &escolha)
    {
        const QAbstractItemModel &modelo = *escolha.GradeCertificados->model();
        QStringList texto;
        for (int linha = 0; linha < modelo.rowCount(); ++linha) {
            QStringList celulas;
            for (int coluna = 0; coluna < modelo.columnCount(); ++coluna)
                celulas << modelo.index(linha, coluna).data().toString();
            texto << celulas.join(QLatin1Char('|'));
        }
        return texto;
    }

    // Types at the end of the mail text.
    static void acrescentaAoTexto(TFrmConfigNFE &f, const QString &texto)
    {
        f.DBMemoTexto->setFocus(Qt::TabFocusReason);
        f.DBMemoTexto->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.DBMemoTexto, texto);
    }

    QString email(const char *coluna) const
    {
        const auto linhas = db.query(QStringLiteral("SELECT %1 FROM CONFIGURACAOEMAIL").arg(QLatin1String(coluna)));
        return linhas.empty() ? QStringLiteral("<no row>")
                              : linhas.front().string(QLatin1String(coluna), QStringLiteral("<null>"));
    }

    bool botoesHabilitados() const { return form->BtnGrava->isEnabled() && form->BtnCancela->isEnabled(); }
    bool botoesDesabilitados() const { return !form->BtnGrava->isEnabled() && !form->BtnCancela->isEnabled(); }

private:
    struct Importacao
    {
        QString arquivo;
        QString senha;
    };
    Importacao importacao_;
    static std::unique_ptr<Pkcs12> pkcs12_;
};
std::unique_ptr<Pkcs12> ConfigNFE::pkcs12_;

// The choice shows the store's certificate; leaving it without choosing one,
// whatever way, changes neither the serial nor the buttons, whether a change
// was pending or not.
TEST_F(ConfigNFE, ChoosingNoCertificateLeavesTheSerialAndTheButtonsAsTheyWere)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET NUMEROSERIECERTIFICADO = '0B7E11'"));
    PastaCertificados(pastaCertificados()).importa(arquivo(), QStringLiteral("segredo"));
    const struct
    {
        const char *caso;
        bool textoAlterado;
        std::function<void(TFrmSelecionaCertificado &)> sai;
    } casos[] = {
        {"Cancelar", false, [](TFrmSelecionaCertificado &e) { clica(e.BtnCancelar); }},
        {"ESC", false, [](TFrmSelecionaCertificado &e) { QTest::keyClick(e.GradeCertificados, Qt::Key_Escape); }},
        {"Cancelar with the mail text changed", true, [](TFrmSelecionaCertificado &e) { clica(e.BtnCancelar); }},
        {"the window closed with the mail text changed", true, [](TFrmSelecionaCertificado &e) { e.close(); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TFrmConfigNFE &f = abre();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Configuração de Nota Fiscal Eletrônica"));
        if (c.textoAlterado)
            acrescentaAoTexto(f, QStringLiteral("Obrigado."));
        ASSERT_EQ(botoesHabilitados(), c.textoAlterado);
        ASSERT_EQ(botoesDesabilitados(), !c.textoAlterado);

        escolhe(f, [&](TFrmSelecionaCertificado &e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("Seleção de Certificado Digital"));
            ASSERT_EQ(linhas(e).size(), 1);
            EXPECT_TRUE(linhas(e).front().startsWith(TitularLoja + QLatin1Char('|') + SerieLoja + QLatin1Char('|')))
                << linhas(e).front().toStdString();
            EXPECT_TRUE(e.BtnSelecionar->isEnabled());
            c.sai(e);
        });

        EXPECT_EQ(f.DBENumeroSerie->text(), QStringLiteral("0B7E11"));
        EXPECT_FALSE(f.TBPadrao.editando());
        EXPECT_EQ(botoesHabilitados(), c.textoAlterado);
        EXPECT_EQ(botoesDesabilitados(), !c.textoAlterado);
        EXPECT_EQ(padrao("NUMEROSERIECERTIFICADO"), QStringLiteral("0B7E11"));
        responde({ModalResult::No});
        EXPECT_TRUE(fecha());
    }
    EXPECT_EQ(email("CORPONFE"), QStringLiteral("<no row>"));
}

// A PKCS#12 file imported through the choice, its password asked once: the
// store keeps it for the user alone, the certificate is chosen by ENTER and
// its serial number is saved by "Grava"; the sending finds it by that number
// with its password.
TEST_F(ConfigNFE, ACertificateImportedFromAPkcs12FileStoresItsSerialAfterGrava)
{
    TFrmConfigNFE &f = abre();
    escolhe(f, [&](TFrmSelecionaCertificado &e) {
        EXPECT_TRUE(linhas(e).isEmpty());
        EXPECT_FALSE(e.BtnSelecionar->isEnabled());
        importa(e, arquivo(), QStringLiteral("segredo"));
        ASSERT_EQ(linhas(e).size(), 1);
        // Titular, serial number, and the two days openssl made it valid
        // for, from the day it was made.
        const QString linha = linhas(e).front();
        EXPECT_TRUE(linha.startsWith(TitularLoja + QLatin1Char('|') + SerieLoja + QLatin1Char('|')))
            << linha.toStdString();
        const QDate de = QDate::fromString(linha.section(QLatin1Char('|'), 2, 2), QStringLiteral("dd/MM/yyyy"));
        const QDate ate = QDate::fromString(linha.section(QLatin1Char('|'), 3, 3), QStringLiteral("dd/MM/yyyy"));
        EXPECT_LE(std::abs(de.daysTo(QDate::currentDate())), 1) << linha.toStdString();
        EXPECT_EQ(de.daysTo(ate), 2) << linha.toStdString();
        EXPECT_TRUE(e.BtnSelecionar->isEnabled());
        QTest::keyClick(e.GradeCertificados, Qt::Key_Return);
    });

    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(f.DBENumeroSerie->text(), SerieLoja);
    EXPECT_TRUE(botoesHabilitados());
    EXPECT_EQ(padrao("NUMEROSERIECERTIFICADO"), QStringLiteral("<null>"));
    clica(f.BtnGrava);
    EXPECT_EQ(padrao("NUMEROSERIECERTIFICADO"), SerieLoja);
    EXPECT_TRUE(botoesDesabilitados());

    const QDir pastaDoStore(pastaCertificados());
    EXPECT_EQ(QFileInfo(pastaDoStore.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_EQ(pastaDoStore.entryList(QDir::Files, QDir::Name),
              (QStringList{SerieLoja + QStringLiteral(".pfx"), SerieLoja + QStringLiteral(".senha")}));
    const CertificadoAberto aberto = PastaCertificados(pastaDoStore.path()).certificado(padrao("NUMEROSERIECERTIFICADO"));
    EXPECT_EQ(aberto.senha, QStringLiteral("segredo"));
    EXPECT_EQ(aberto.certificado.titular(), TitularLoja);
}

// A password that does not open the file is refused with the reason and
// nothing is kept; the choice, then left, changes nothing.
TEST_F(ConfigNFE, AWrongPasswordIsRefusedAndNothingIsKept)
{
    TFrmConfigNFE &f = abre();
    escolhe(f, [&](TFrmSelecionaCertificado &e) {
        importa(e, arquivo(), QStringLiteral("errada"));
        EXPECT_TRUE(linhas(e).isEmpty());
        EXPECT_FALSE(e.BtnSelecionar->isEnabled());
        clica(e.BtnCancelar);
    });
    EXPECT_EQ(mensagens.texts(), QStringList{TFrmSelecionaCertificado::NaoImportado.arg(
                                     QStringLiteral("a senha não abre o certificado ") + arquivo())});
    EXPECT_EQ(mensagens.asked.front().kind, MessageKind::Notice);
    EXPECT_TRUE(PastaCertificados(pastaCertificados()).lista().empty());
    EXPECT_TRUE(QDir(pastaCertificados()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(f.DBENumeroSerie->text().isEmpty());
    EXPECT_TRUE(botoesDesabilitados());
    EXPECT_EQ(padrao("NUMEROSERIECERTIFICADO"), QStringLiteral("<null>"));
}

// The mail text alone changed enables both buttons; "Cancela" shows the
// stored text again and disables them; "Grava" saves it. Without a row of
// mail settings yet, the first change makes one; with it, the row is
// changed and keeps its other columns.
TEST_F(ConfigNFE, EditingOnlyTheMailTextEnablesGravaAndCancelaRestoresIt)
{
    const struct
    {
        const char *caso;
        QString guardado;
        QString assunto;
    } casos[] = {
        {"no settings row yet", QStringLiteral("<no row>"), QStringLiteral("<no row>")},
        {"the row saved before", QStringLiteral("Segue a nota fiscal."), QStringLiteral("Boletos da loja")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.guardado != QStringLiteral("<no row>")) {
            db.execute(QStringLiteral("DELETE FROM CONFIGURACAOEMAIL"));
            db.execute(QStringLiteral("INSERT INTO CONFIGURACAOEMAIL (SEQUENCIAL, ASSUNTO, SERVIDOR, CORPONFE, "
                                      "REQUERSSL) VALUES (1, ?, 'smtp.loja.com.br', ?, 'N')"),
                       {c.assunto, c.guardado});
        }
        const QString mostrado = c.guardado == QStringLiteral("<no row>") ? QString() : c.guardado;
        TFrmConfigNFE &f = abre();
        EXPECT_EQ(f.DBMemoTexto->toPlainText(), mostrado);
        EXPECT_TRUE(botoesDesabilitados());

        acrescentaAoTexto(f, QStringLiteral(" Obrigado."));
        EXPECT_TRUE(botoesHabilitados());
        EXPECT_FALSE(f.TBPadrao.editando());
        clica(f.BtnCancela);
        EXPECT_EQ(f.DBMemoTexto->toPlainText(), mostrado);
        EXPECT_TRUE(botoesDesabilitados());
        EXPECT_EQ(email("CORPONFE"), c.guardado);

        acrescentaAoTexto(f, QStringLiteral(" Obrigado."));
        clica(f.BtnGrava);
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
        EXPECT_TRUE(botoesDesabilitados());
        EXPECT_EQ(email("CORPONFE"), mostrado + QStringLiteral(" Obrigado."));
        EXPECT_EQ(email("ASSUNTO"), c.guardado == QStringLiteral("<no row>") ? QStringLiteral("<null>") : c.assunto);
        EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) AS N FROM CONFIGURACAOEMAIL")).front().integer(
                      QStringLiteral("N")),
                  1);
        EXPECT_TRUE(fecha());
    }
}

// The last NF-e number may not go below the highest number an NF-e holds
// (a paper invoice's number does not count): "Grava", and closing with
// Sim, refuse it naming that number and save nothing, the mail change made
// with it included; a number not below it is saved.
TEST_F(ConfigNFE, ALastNumberBelowTheHighestGivenIsRefused)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET ULTIMANFEGERADA = 42"));
    for (const char *nota : {"'Y', 42, 'E'", "'Y', 17, 'E'", "'Y', 0, 'G'", "'N', 900, NULL"})
        db.execute(QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (NFE, NUMERONOTAFISCAL, STATUSNFE) VALUES (%1)")
                       .arg(QLatin1String(nota)));
    const QString recusa = TFrmConfigNFE::UltimaNotaAbaixoDaMaior.arg(42);
    EXPECT_TRUE(recusa.contains(QStringLiteral(" 42,")));

    TFrmConfigNFE &f = abre();
    EXPECT_EQ(f.DBEUltimaNFE->text(), QStringLiteral("42"));
    const struct
    {
        const char *digitado;
        bool aceito;
        const char *gravado;
    } casos[] = {{"41", false, "42"}, {"", false, "42"}, {"0", false, "42"}, {"42", true, "42"}, {"50", true, "50"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        responde({});
        digita(f.DBEUltimaNFE, QString::fromLatin1(c.digitado));
        acrescentaAoTexto(f, QStringLiteral("x"));
        clica(f.BtnGrava);
        EXPECT_EQ(padrao("ULTIMANFEGERADA"), QString::fromLatin1(c.gravado));
        if (c.aceito) {
            EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
            EXPECT_TRUE(botoesDesabilitados());
            EXPECT_NE(email("CORPONFE"), QStringLiteral("<no row>"));
        } else {
            EXPECT_EQ(mensagens.texts(), QStringList{recusa});
            EXPECT_TRUE(botoesHabilitados());
            EXPECT_EQ(QApplication::focusWidget(), f.DBEUltimaNFE);
            EXPECT_EQ(email("CORPONFE"), QStringLiteral("<no row>"));
            clica(f.BtnCancela);
        }
    }

    // Closing with Sim: the same refusal, and the form stays; Não then
    // closes it, nothing saved.
    digita(f.DBEUltimaNFE, QStringLiteral("30"));
    responde({ModalResult::Yes});
    EXPECT_FALSE(fecha());
    EXPECT_EQ(mensagens.texts(), (QStringList{SalvarAlteracoes, recusa}));
    responde({ModalResult::No});
    EXPECT_TRUE(fecha());
    EXPECT_EQ(padrao("ULTIMANFEGERADA"), QStringLiteral("50"));
}

} // namespace config_nfe_teste

// The count of the other programs on the shop's database before its
// structure changes: the engine's own attachments and this program's never
// count, another process does, and the question is asked again until none is
// left or the user cancels.

#include "tests/backoffice/atualizacao/AtualizacaoTeste.h"
#include "tests/backoffice/atualizacao/OutroProcesso.h"

namespace dolvero::test {
namespace {

struct CasoContagem
{
    DbMode modo;
    bool outroProcesso;
    const char *senhaAdministrador; // nullptr: the server's own
    // -1 when the count itself fails, as with the wrong password.
    std::int64_t esperado;
};

void PrintTo(const CasoContagem &c, std::ostream *saida)
{
    *saida << modeName(c.modo) << (c.outroProcesso ? " + another process" : " alone")
           << (c.senhaAdministrador ? " (wrong administrator password)" : "");
}

class ContagemTest : public ::testing::TestWithParam<CasoContagem>
{
};

TEST_P(ContagemTest, OnlyOtherProcessesCount)
{
    const CasoContagem &c = GetParam();
    DOLVERO_SKIP_WITHOUT_SERVER(c.modo);
    ShopDatabase db(c.modo);
    ScratchDir pasta;
    DolveroConfig config(pasta.path() + QLatin1Char('/'));
    // A wrong password goes into the configuration alone; the test's own connections use the right
    // one.
    config.writeString(ChaveSenhaAdministrador, c.senhaAdministrador ? QString::fromLatin1(c.senhaAdministrador)
                                                                     : db.adminParams().password);
    retaguarda::TDatacliente dm(pasta.path());
    fb::ConnectParams usuario = db.userParams();
    // An empty server makes this program and the other process open the file through the embedded
    // engine.
    if (c.modo == DbMode::Embedded)
        usuario.server.clear();
    dm.ParametrosIBDolvero = usuario;
    dm.Conecta();
    // A second attachment of this process is this program's too.
    fb::Attachment outraDoPrograma = db.connectAdmin();
    std::optional<OutroProcesso> outro;
    // The connection is confirmed before the count: counting before the process has attached would
    // give 0 instead of 1.
    if (c.outroProcesso) {
        outro.emplace(usuario);
        ASSERT_TRUE(outro->conectado());
    }

    MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    retaguarda::TAtualiza f(dm);
    // f lives on the stack, so Qt must not delete it when it closes.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    // With the server alone, dm and outraDoPrograma are two attachments and the result is still 0;
    // the other process makes it 1. The wrong password gives -1 and one message.
    EXPECT_EQ(f.NumeroConexoes().numero, c.esperado);
    EXPECT_EQ(mensagens.texts(), c.esperado < 0 ? QStringList{QStringLiteral("Falha na conexão com o banco de dados!!!")}
                                                : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Motores, ContagemTest,
                         ::testing::Values(CasoContagem{DbMode::Embedded, false, nullptr, 0},
                                           CasoContagem{DbMode::Embedded, true, nullptr, 1},
                                           CasoContagem{DbMode::Server, false, nullptr, 0},
                                           CasoContagem{DbMode::Server, true, nullptr, 1},
                                           CasoContagem{DbMode::Server, false, "nao-e-esta", -1}));

class PerguntaTest : public AtualizacaoTeste
{
protected:
    void SetUp() override
    {
        AtualizacaoTeste::SetUp();
        // A skip or failure in the base SetUp returns from that call but not from this one; going
        // on would use a db that was never made.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The count is made before a structure change, so without a pending script the question
        // would not come up.
        publicaScripts({{901, QStringLiteral("CREATE TABLE T41 (X INTEGER);")}});
        fb::ConnectParams usuario = db->userParams();
        usuario.server.clear();
        outro.emplace(usuario);
        ASSERT_TRUE(outro->conectado());
    }

    // The 1 is the single process started in SetUp; a second one would change the text.
    const QString Pergunta = QStringLiteral(
        "Foram encontrado(s) 1 programa(s) aberto(s)!!! Feche qualquer RETAGUARDA e PDV que estiver aberto na rede e "
        "clique em OK!!! Para cancelar a atualização clique em CANCEL!!!");
    std::optional<OutroProcesso> outro;
};

TEST_F(PerguntaTest, TheQuestionRepeatsWhileAnotherProgramIsOpenAndCancelChangesNothing)
{
    std::vector<std::vector<ModalResult>> botoes;
    const Execucao e = executa([&](int numero, const MessageRequest &pedido) {
        botoes.push_back(pedido.buttons);
        // Ok to messages 1 and 2, Cancel to 3: three questions in all, which shows that the count
        // is taken again after each Ok.
        return numero < 3 ? ModalResult::Ok : ModalResult::Cancel;
    });

    EXPECT_EQ(e.mensagens, (QStringList{Pergunta, Pergunta, Pergunta}));
    for (const auto &b : botoes)
        EXPECT_EQ(b, (std::vector<ModalResult>{ModalResult::Ok, ModalResult::Cancel}));
    EXPECT_FALSE(e.fechou);
    EXPECT_TRUE(e.botaoHabilitado);
    EXPECT_TRUE(scriptsAplicados().empty());
    EXPECT_EQ(instaladas().bancoDeDados, 900);
    EXPECT_TRUE(online());
    EXPECT_TRUE(dm.Conectado());
}

TEST_F(PerguntaTest, OnceTheOtherProgramClosedTheUpdateGoesOn)
{
    const Execucao e = executa([&](int numero, const MessageRequest &pedido) {
        // The process ends while the first box is open, so the count after Ok finds 0 and the
        // update proceeds.
        if (numero == 1)
            outro->termina();
        return pedido.buttons.front();
    });

    EXPECT_EQ(e.mensagens, (QStringList{Pergunta, QStringLiteral("Atualização efetuada com sucesso!!! O programa "
                                                                 "deverá ser reiniciado!!!")}));
    EXPECT_EQ(scriptsAplicados(), (std::vector<std::int64_t>{901}));
    EXPECT_EQ(instaladas().bancoDeDados, 901);
    EXPECT_TRUE(online());
    EXPECT_TRUE(dm.Conectado());
}

} // namespace
} // namespace dolvero::test

#include "common/cadastro/AlteracoesPendentes.h"
#include "backoffice/configuracoes/TDadosEmpresa.h"
#include "common/inicio/DadosEmpresa.h"
#include "tests/backoffice/configuracoes/FormularioDeTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

const QString CnpjValido = QStringLiteral("11.222.333/0001-81");
const QString InscricaoSPValida = QStringLiteral("110.042.490.114");
constexpr std::int64_t Campinas = 3509502;

class DadosEmpresa : public test::FormularioDeTeste<TDadosEmpresa>
{
protected:
    // A company complete but for what the test leaves out.
    void completa()
    {
        db.execute(QStringLiteral("UPDATE PADRAO SET RAZAOSOCIAL = ?, NOME = ?, ENDERECO = ?, NUMERO = ?, BAIRRO = ?, "
                                  "ESTADO = ?, CODIGOMUNICIPIO = ?, CIDADE = ?, CEP = ?, CGC = ?, CONTATO = ?"),
                   {QStringLiteral("Drogaria Paineira Ltda"), QStringLiteral("Drogaria Paineira"),
                    QStringLiteral("Rua das Acácias"), QStringLiteral("120"), QStringLiteral("Centro"),
                    QStringLiteral("SP"), Campinas, QStringLiteral("Campinas"), QStringLiteral("13010-000"),
                    CnpjValido, QStringLiteral("Marta")});
    }

    // Picks an item of a list by typing its first letters.
    static void escolhe(QComboBox *lista, const QString &texto)
    {
        lista->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(lista, texto);
    }

    bool faltaDadoNoInicio() const
    {
        const std::vector<fb::Row> linhas = db.query(QStringLiteral("SELECT * FROM PADRAO"));
        return dadosObrigatoriosEmBranco(&linhas.front());
    }
};

// Each step types one more of the data and presses "&Grava"; the message is
// the first check that still fails, shown with the focus on its field, and
// nothing is written until every check passes.
TEST_F(DadosEmpresa, ChecksTheDataInOrderWithTheirMessagesAndSavesTheCityChosen)
{
    TDadosEmpresa &f = abre();
    struct Passo
    {
        const char *acao;
        std::function<void()> digita;
        QString mensagem; // empty: saved
        QWidget *foco;
    };
    const Passo passos[] = {
        {"complemento", [&] { digita(f.DBEComplemento, QStringLiteral("Loja 2")); },
         QStringLiteral("É obrigatório o preenchimento da Razão Social da empresa!!!"), f.DBERazaoSocial},
        {"razão social", [&] { digita(f.DBERazaoSocial, QStringLiteral("Drogaria Paineira Ltda")); },
         QStringLiteral("É obrigatório o preenchimento do Nome Fantasia da empresa!!!"), f.DBENome},
        {"nome", [&] { digita(f.DBENome, QStringLiteral("Drogaria Paineira")); },
         QStringLiteral("É obrigatório o preenchimento do endereço da empresa!!!"), f.DBEEndereco},
        {"endereço", [&] { digita(f.DBEEndereco, QStringLiteral("Rua das Acacias")); },
         QStringLiteral("É obrigatório o preenchimento do número de endereço da empresa!!!"), f.DBENumero},
        // A number of 0 is refused here as the start-up of both programs refuses it.
        {"número 0", [&] { digita(f.DBENumero, QStringLiteral("0")); },
         QStringLiteral("É obrigatório o preenchimento do número de endereço da empresa!!!"), f.DBENumero},
        {"número", [&] { digita(f.DBENumero, QStringLiteral("120")); },
         QStringLiteral("É obrigatório o preenchimento do bairro da empresa!!!"), f.DBEBairro},
        {"bairro", [&] { digita(f.DBEBairro, QStringLiteral("Centro")); },
         QStringLiteral("É obrigatório o preenchimento do estado da empresa!!!"), f.DBCBEstado},
        {"estado", [&] { escolhe(f.DBCBEstado, QStringLiteral("SP")); },
         QStringLiteral("É obrigatório o preenchimento da cidade da empresa!!!"), f.DBLCBCidade},
        {"cidade", [&] { escolhe(f.DBLCBCidade, QStringLiteral("Campinas")); },
         QStringLiteral("É obrigatório o preenchimento do CEP da empresa!!!"), f.DBECep},
        {"CEP", [&] { digita(f.DBECep, QStringLiteral("13010-000")); }, QStringLiteral("CNPJ inválido!!!"),
         f.DBECgc},
        {"CNPJ com dígito errado", [&] { digita(f.DBECgc, QStringLiteral("11.222.333/0001-82")); },
         QStringLiteral("CNPJ inválido!!!"), f.DBECgc},
        {"CNPJ e inscrição errada",
         [&] {
             digita(f.DBECgc, CnpjValido);
             digita(f.DBEInscricaoEstadual, QStringLiteral("110.042.490.115"));
         },
         QStringLiteral("Inscrição estadual inválida para o estado SP!!!"), f.DBEInscricaoEstadual},
        // An empty state registration is not checked.
        {"inscrição vazia", [&] { digita(f.DBEInscricaoEstadual, QString()); },
         QStringLiteral("É obrigatório o preenchimento do nome do contato da empresa!!!"), f.DBEContato},
        {"contato e inscrição",
         [&] {
             digita(f.DBEInscricaoEstadual, InscricaoSPValida);
             digita(f.DBEContato, QStringLiteral("Marta"));
         },
         QString(), nullptr},
    };
    for (const Passo &passo : passos) {
        SCOPED_TRACE(passo.acao);
        mensagens.asked.clear();
        passo.digita();
        ASSERT_TRUE(f.BtnGrava->isEnabled());
        clica(f.BtnGrava);
        if (passo.mensagem.isEmpty()) {
            EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
            continue;
        }
        EXPECT_EQ(mensagens.texts(), QStringList{passo.mensagem});
        EXPECT_EQ(QApplication::focusWidget(), passo.foco);
        EXPECT_EQ(padrao("RAZAOSOCIAL"), QStringLiteral("<null>"));
    }

    EXPECT_FALSE(f.BtnGrava->isEnabled());
    EXPECT_FALSE(f.BtnCancela->isEnabled());
    EXPECT_EQ(padrao("CIDADE"), QStringLiteral("Campinas"));
    EXPECT_EQ(padrao("CODIGOMUNICIPIO"), QString::number(Campinas));
    EXPECT_EQ(padrao("ESTADO"), QStringLiteral("SP"));
    EXPECT_EQ(padrao("INSCRICAOESTADUAL"), InscricaoSPValida);
    EXPECT_EQ(padrao("COMPLEMENTO"), QStringLiteral("Loja 2"));
    EXPECT_FALSE(faltaDadoNoInicio());
}

// The start-up check of both programs reads CIDADE: the city chosen in the
// list is written there, so a company that lacked only its city starts.
TEST_F(DadosEmpresa, CityChosenFromTheListLetsTheStartupCheckPass)
{
    completa();
    db.execute(QStringLiteral("UPDATE PADRAO SET CODIGOMUNICIPIO = NULL, CIDADE = NULL"));
    ASSERT_TRUE(faltaDadoNoInicio());

    TDadosEmpresa &f = abre();
    EXPECT_EQ(f.DBLCBCidade->currentIndex(), -1);
    EXPECT_EQ(f.DBLCBCidade->count(), 645); // the municipalities of SP
    escolhe(f.DBLCBCidade, QStringLiteral("Campinas"));
    EXPECT_EQ(f.DBLCBCidade->currentText(), QStringLiteral("Campinas"));
    clica(f.BtnGrava);

    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(padrao("CIDADE"), QStringLiteral("Campinas"));
    EXPECT_EQ(padrao("CODIGOMUNICIPIO"), QString::number(Campinas));
    EXPECT_FALSE(faltaDadoNoInicio());
}

TEST_F(DadosEmpresa, AnotherStateDropsTheCityOfTheFormerOne)
{
    completa();
    TDadosEmpresa &f = abre();
    EXPECT_EQ(f.DBLCBCidade->currentText(), QStringLiteral("Campinas"));

    escolhe(f.DBCBEstado, QStringLiteral("RJ"));
    EXPECT_EQ(f.DBLCBCidade->currentIndex(), -1);
    clica(f.BtnGrava);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento da cidade da empresa!!!")});

    clica(f.BtnCancela);
    EXPECT_EQ(f.DBCBEstado->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(f.DBLCBCidade->currentText(), QStringLiteral("Campinas"));
    EXPECT_FALSE(f.BtnGrava->isEnabled());
    EXPECT_EQ(padrao("ESTADO"), QStringLiteral("SP"));
    EXPECT_EQ(padrao("CODIGOMUNICIPIO"), QString::number(Campinas));
}

// A company of an alphanumeric CNPJ is saved with the letters as typed; the
// same number in lower case is refused.
TEST_F(DadosEmpresa, AnAlphanumericCNPJIsSavedWithItsLetters)
{
    completa();
    TDadosEmpresa &f = abre();
    digita(f.DBECgc, QStringLiteral("12.abc.345/01de-35"));
    clica(f.BtnGrava);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("CNPJ inválido!!!")});
    EXPECT_EQ(QApplication::focusWidget(), f.DBECgc);
    EXPECT_EQ(padrao("CGC"), CnpjValido);

    mensagens.asked.clear();
    digita(f.DBECgc, QStringLiteral("12.ABC.345/01DE-35"));
    clica(f.BtnGrava);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(padrao("CGC"), QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_FALSE(faltaDadoNoInicio());
}

TEST_F(DadosEmpresa, EnterMovesToTheNextControl)
{
    TDadosEmpresa &f = abre();
    f.DBERazaoSocial->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.DBERazaoSocial, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.DBENome);
}

// Closing with pending changes never leaves them in the shared company row:
// they are saved (after the checks) or dropped.
TEST_F(DadosEmpresa, ClosingWithPendingChangesAsksToSaveThem)
{
    struct Caso
    {
        const char *nome;
        QString razaoSocial;     // typed; empty: nothing typed
        ModalResult resposta;
        QStringList perguntas;   // the messages shown
        bool fechou;
        QString gravada;         // RAZAOSOCIAL stored afterwards
    };
    const QString original = QStringLiteral("Drogaria Paineira Ltda");
    const Caso casos[] = {
        {"nada pendente", QString(), ModalResult::Yes, {}, true, original},
        {"Sim grava", QStringLiteral("Paineira & Filhos Ltda"), ModalResult::Yes, {SalvarAlteracoes}, true,
         QStringLiteral("Paineira & Filhos Ltda")},
        {"Não descarta", QStringLiteral("Paineira & Filhos Ltda"), ModalResult::No, {SalvarAlteracoes}, true,
         original},
        {"Sim com dado recusado", QStringLiteral(" "), ModalResult::Yes,
         {SalvarAlteracoes, QStringLiteral("É obrigatório o preenchimento da Razão Social da empresa!!!")}, false,
         original},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        completa();
        // The company row the program reads meanwhile.
        dm.TBPadrao.atualiza();
        responde({caso.resposta});
        TDadosEmpresa &f = abre();
        if (!caso.razaoSocial.isEmpty())
            digita(f.DBERazaoSocial, caso.razaoSocial);
        EXPECT_EQ(fecha(), caso.fechou);
        EXPECT_EQ(mensagens.texts(), caso.perguntas);
        EXPECT_EQ(padrao("RAZAOSOCIAL"), caso.gravada);
        if (caso.fechou) {
            EXPECT_FALSE(dm.TBPadrao.editando());
            EXPECT_EQ(dm.TBPadrao.campo(QStringLiteral("RAZAOSOCIAL")), fb::Value{caso.gravada});
        } else {
            EXPECT_TRUE(f.TBPadrao.editando());
            EXPECT_FALSE(dm.TBPadrao.editando());
            EXPECT_EQ(QApplication::focusWidget(), f.DBERazaoSocial);
            // Não then drops the change and the form goes.
            responde({ModalResult::No});
            EXPECT_TRUE(fecha());
            EXPECT_FALSE(dm.TBPadrao.editando());
        }
    }
}

// A save the data module's rules refuse (they say why) is no save: Sim at the
// closing keeps the form, which goes at the next closing.
TEST_F(DadosEmpresa, ASaveTheRulesRefuseKeepsTheFormOpen)
{
    completa();
    dm.TBPadrao.fecha();
    fechaComGravacaoRecusada(
        [](TDadosEmpresa &f) { digita(f.DBERazaoSocial, QStringLiteral("Paineira & Filhos Ltda")); });
    EXPECT_EQ(padrao("RAZAOSOCIAL"), QStringLiteral("Drogaria Paineira Ltda"));
}

} // namespace

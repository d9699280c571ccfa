// The whole road of a new shop, as a person walks it: a database made by
// criabanco, the back office started on it (login, company data, a cashier,
// three products, the initial inventory, an invoice type and a supplier's
// invoice registered and printed, an agreement company and a customer
// of it), then the checkout started on the same folder (till opening, a cash
// sale of two of the products, a credit sale of the third to the customer,
// till closing), and the back office again: the customer's statement and
// open instalment. Every window is driven by keys; the database is read at
// the end.

#include "backoffice/catalogo/PrecosCatalogo.h"
#include "backoffice/clientes/TCadAss.h"
#include "backoffice/convenios/TConvenios.h"
#include "backoffice/catalogo/TCadProduto.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/principal/InicializaOrtiven.h"
#include "backoffice/principal/TF_Menu.h"
#include "backoffice/configuracoes/TDadosEmpresa.h"
#include "backoffice/estoque/TFrmInventarioInicial.h"
#include "backoffice/notasfiscais/TFrmCadastraNota.h"
#include "backoffice/notasfiscais/TFrmConfigNota.h"
#include "backoffice/usuarios/TCadSenha.h"
#include "backoffice/usuarios/TFuncionarios.h"
#include "common/fechamento/TFechaCaixa.h"
#include "common/login/TPasswordDlg.h"
#include "common/seguranca/Password.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/processo/Wait.h"
#include "pos/dados/TDatacliente.h"
#include "pos/entrega/TFrmLocalEntrega.h"
#include "pos/principal/InicializaPDV.h"
#include "pos/pagamentos/TFormaPagamento.h"
#include "pos/pagamentos/TSelClientes.h"
#include "pos/venda/TPDV.h"
#include "pos/caixa/TFrmAberturaCaixa.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/backoffice/sintegra/BibliotecaSintegra.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

using namespace dolvero;
using namespace dolvero::test;

QT_BEGIN_NAMESPACE
// Readable texts in the failure messages.
inline void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

const QString PreenchaEmpresa =
    QStringLiteral("Você deve preencher os dados da empresa antes de trabalhar com o sistema!!!");
const QString FechaSessao = QStringLiteral("Confirma o fechamento da sessão?");
const QString VendaGravada = QStringLiteral("Operação realizada com sucesso !!!");
const QString Cliente = QStringLiteral("MARIA APARECIDA DA SILVA");
const QString Convenio = QStringLiteral("PREFEITURA DE CAMPINAS");

// The shop's products: code, name, unit, cost, margin, tax type and rate, the
// count of the initial inventory and what the checkout sells of it.
struct Produto
{
    QString codigo;
    QString nome;
    QString unidade;
    const char16_t *custo;
    const char16_t *margem;
    QString tributacao;
    const char16_t *aliquota; // nullptr: untaxed
    const char16_t *inventario;
    const char16_t *vendido; // nullptr: not sold
};

const Produto Produtos[] = {
    {QStringLiteral("7891000100103"), QStringLiteral("DIPIRONA 500MG 10 CPR"), QStringLiteral("CX"), u"3,00", u"50",
     QStringLiteral("Isenta"), nullptr, u"10", u"2"},
    {QStringLiteral("7896422507462"), QStringLiteral("AMOXICILINA 500MG 21 CAPS"), QStringLiteral("CX"), u"8,60",
     u"50", QStringLiteral("Base de Cálculo Integral"), u"18", u"5", u"1"},
    {QStringLiteral("7891058017392"), QStringLiteral("PARACETAMOL 750MG 20 CPR"), QStringLiteral("CX"), u"5,00",
     u"40", QStringLiteral("Substituição Tributária"), nullptr, u"8", nullptr},
};

Money reais(const char16_t *texto)
{
    return Money::parse(QStringView(texto)).value();
}

Quantity quantidade(const char16_t *texto)
{
    return Quantity::parse(QStringView(texto)).value();
}

Money precoDeVenda(const Produto &p)
{
    return retaguarda::precoPelaMargem(reais(p.custo), reais(p.margem));
}

// The message boxes of the whole road, kept in order: questions are
// answered Sim, every other box with its only button.
class Mensagens
{
public:
    DialogHost::MessageAnswerer answerer()
    {
        return [this](const MessageRequest &pedido) {
            textos << pedido.text;
            for (ModalResult botao : pedido.buttons) {
                if (botao == ModalResult::Yes)
                    return botao;
            }
            return pedido.buttons.front();
        };
    }

    // What was shown since the last call.
    QStringList novas()
    {
        const QStringList lista = textos.mid(lidas_);
        lidas_ = textos.size();
        return lista;
    }

    QStringList textos;

private:
    qsizetype lidas_ = 0;
};

// The modal forms of the road, each driven by the function set for its
// class; a form without one fails the test.
class Formularios
{
public:
    DialogHost::FormDriver driver()
    {
        return [this](QDialog &form) {
            const QString classe = QString::fromLatin1(form.metaObject()->className());
            abertos << classe;
            const auto driver = drivers.find(classe);
            if (driver == drivers.end()) {
                ADD_FAILURE() << "unexpected form " << classe.toStdString();
                return;
            }
            driver->second(form);
        };
    }

    template <class Formulario>
    void quando(std::function<void(Formulario &)> driver)
    {
        drivers[QString::fromLatin1(Formulario::staticMetaObject.className())] = [driver](QDialog &form) {
            driver(static_cast<Formulario &>(form));
        };
    }

    std::map<QString, std::function<void(QDialog &)>> drivers;
    QStringList abertos;
};

void digitaValor(CurrencyEdit *campo, const QString &valor)
{
    campo->setFocus(Qt::TabFocusReason);
    campo->selectAll();
    QTest::keyClicks(campo, valor);
}

// Picks an item of a list by typing its first letters.
void escolhe(QComboBox *lista, const QString &texto)
{
    lista->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(lista, texto);
}

// Presses a button with the space bar.
void aperta(QAbstractButton *botao)
{
    botao->setFocus(Qt::TabFocusReason);
    QTest::keyClick(botao, Qt::Key_Space);
}

// The caption of a menu or item without its "&".
QString semAtalho(const QString &texto)
{
    return QString(texto).remove(u'&');
}

// Chooses "menu > item" of the main window by keys, as a person without a
// mouse does: ALT+C opens the first menu, the right arrow walks to the menu
// named, the down arrow to the item, ENTER chooses it.
void escolheNoMenu(retaguarda::TF_Menu &janela, const QString &menu, const QString &item)
{
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QTest::keyClick(&janela, Qt::Key_C, Qt::AltModifier);
    auto aberto = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    for (int passo = 0; aberto() && semAtalho(aberto()->title()) != menu && passo < 10; ++passo)
        QTest::keyClick(aberto(), Qt::Key_Right);
    ASSERT_TRUE(aberto() && semAtalho(aberto()->title()) == menu) << menu.toStdString();
    QMenu *lista = aberto();
    for (int passo = 0; !(lista->activeAction() && semAtalho(lista->activeAction()->text()) == item) && passo < 40; ++passo)
        QTest::keyClick(lista, Qt::Key_Down);
    ASSERT_TRUE(lista->activeAction() && semAtalho(lista->activeAction()->text()) == item) << item.toStdString();
    QTest::keyClick(lista, Qt::Key_Return);
}

// The login of either program: the employee picked by the first letters of
// the name, the password typed and ENTER.
void entra(TPasswordDlg &login, const QString &nome, const QString &senha)
{
    escolhe(login.DBLookupComboBox1, nome);
    ASSERT_EQ(login.DBLookupComboBox1->currentText(), nome);
    login.edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(login.edit1, senha);
    QTest::keyClick(login.edit1, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The shop's folder as `./setup.sh run` leaves it: the database made by
// criabanco and a dolvero.ini that points both programs at it.
class Loja
{
public:
    Loja()
    {
        QProcess criabanco;
        criabanco.start(test::caminhoBinario(DOLVERO_CRIABANCO), {banco()});
        criado_ = criabanco.waitForFinished(120000) && criabanco.exitStatus() == QProcess::NormalExit
            && criabanco.exitCode() == 0;
        saida_ = QString::fromLocal8Bit(criabanco.readAllStandardError());
        writeBytes(pasta_.path(QStringLiteral("dolvero.ini")),
                   QStringLiteral("[Dolvero]\r\nProtocolo=LOCAL\r\nCaminho=%1\r\nPing=0\r\n").arg(banco()).toUtf8());
    }

    bool criado() const { return criado_; }
    const QString &saida() const { return saida_; }
    QString pasta() const { return pasta_.path() + QLatin1Char('/'); }
    QString banco() const { return pasta_.path(QStringLiteral("DOLVERO.FDB")); }

    std::vector<fb::Row> consulta(const QString &sql, const std::vector<fb::Value> &parametros = {}) const
    {
        fb::ConnectParams administrador;
        administrador.path = banco();
        fb::Attachment conexao = fb::Attachment::connect(administrador);
        return queryAlone(conexao, sql, parametros);
    }

private:
    ScratchDir pasta_;
    bool criado_ = false;
    QString saida_;
};

// "Cadastro de Produtos": each product by keys, ENTER running through code,
// name, unit, cost and margin (the price follows) to the tax type, chosen
// with the arrow keys, and its rate; then Grava.
void cadastraProdutos(retaguarda::TCadProduto &f)
{
    for (const Produto &p : Produtos) {
        SCOPED_TRACE(p.codigo.toStdString());
        aperta(f.ProdNovo);
        ASSERT_EQ(QApplication::focusWidget(), f.DBEditCodigo);
        for (const QString &texto : {p.codigo, p.nome, p.unidade, QString::fromUtf16(p.custo), QString::fromUtf16(p.margem)}) {
            QTest::keyClicks(QApplication::focusWidget(), texto);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        ASSERT_EQ(QApplication::focusWidget(), f.DBEditPrecoVenda);
        EXPECT_EQ(f.DBEditPrecoVenda->text(), precoDeVenda(p).format());
        QTest::keyClick(f.DBEditPrecoVenda, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.ComboTributacao);
        for (int passo = 0; f.ComboTributacao->currentText() != p.tributacao && passo < 10; ++passo)
            QTest::keyClick(f.ComboTributacao, Qt::Key_Down);
        ASSERT_EQ(f.ComboTributacao->currentText(), p.tributacao);
        if (p.aliquota) {
            QTest::keyClick(f.ComboTributacao, Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), f.DBEditAliquota);
            f.DBEditAliquota->selectAll();
            QTest::keyClicks(f.DBEditAliquota, QString::fromUtf16(p.aliquota));
            QTest::keyClick(f.DBEditAliquota, Qt::Key_Return);
        }
        aperta(f.ProdGrava);
        ASSERT_FALSE(f.ProdGrava->isEnabled());
    }
    pressKey(f, Qt::Key_Escape);
}

// Company data by keys, as the main window opens it on a new shop.
void preencheEmpresa(retaguarda::TDadosEmpresa &f)
{
    retype(f.DBERazaoSocial, QStringLiteral("Drogaria Paineira Ltda"));
    retype(f.DBENome, QStringLiteral("Drogaria Paineira"));
    retype(f.DBEEndereco, QStringLiteral("Rua das Acacias"));
    retype(f.DBENumero, QStringLiteral("120"));
    retype(f.DBEBairro, QStringLiteral("Centro"));
    escolhe(f.DBCBEstado, QStringLiteral("SP"));
    escolhe(f.DBLCBCidade, QStringLiteral("Campinas"));
    retype(f.DBECep, QStringLiteral("13010-000"));
    retype(f.DBECgc, QStringLiteral("11.222.333/0001-81"));
    retype(f.DBEInscricaoEstadual, QStringLiteral("110.042.490.114"));
    retype(f.DBEContato, QStringLiteral("Marta"));
    aperta(f.BtnGrava);
    EXPECT_FALSE(f.BtnGrava->isEnabled());
    pressKey(f, Qt::Key_Escape);
}

// The cashier, with the right to the checkout and a first password.
void cadastraCaixa(retaguarda::TFuncionarios &f)
{
    aperta(f.BtnNovo);
    ASSERT_EQ(QApplication::focusWidget(), f.DBEditNome);
    QTest::keyClicks(f.DBEditNome, QStringLiteral("JOANA CAIXA"));
    f.PageControl1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.PageControl1, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(f.PageControl1, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(f.PageControl1->tabText(f.PageControl1->currentIndex()), QStringLiteral("Permissões no Sistema"));
    const qsizetype pdv = retaguarda::TFuncionarios::colunasDireitos().indexOf(QStringLiteral("PDV"));
    aperta(f.CheckDireitos[pdv]);
    ASSERT_TRUE(f.CheckDireitos[pdv]->isChecked());
    aperta(f.BtnGrava);
    pressKey(f, Qt::Key_Escape);
}

// The first password, typed twice.
void digitaSenha(retaguarda::TCadSenha &f)
{
    f.Edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.Edit1, QStringLiteral("cx2024"));
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    QTest::keyClicks(f.Edit2, QStringLiteral("cx2024"));
    aperta(f.BtnOK);
}

// Each product searched by its code and counted, then the confirmation.
void contaInventario(retaguarda::TFrmInventarioInicial &f)
{
    for (const Produto &p : Produtos) {
        retype(f.Edit1, p.codigo);
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.IB_Grid1) << p.codigo.toStdString();
        QTest::keyClick(f.IB_Grid1, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.CurrencyEdit1);
        f.CurrencyEdit1->selectAll();
        QTest::keyClicks(f.CurrencyEdit1, QString::fromUtf16(p.inventario));
        QTest::keyClick(f.CurrencyEdit1, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.BtnLancar);
        QTest::keyClick(f.BtnLancar, Qt::Key_Space);
    }
    aperta(f.BtnConfirmar);
    EXPECT_FALSE(f.BtnConfirmar->isEnabled());
    pressKey(f, Qt::Key_Escape);
}

// The visible window of a class that the main window opened modeless.
template <class Formulario>
Formulario *aberto()
{
    for (QWidget *janela : QApplication::topLevelWidgets()) {
        if (auto *formulario = qobject_cast<Formulario *>(janela); formulario && formulario->isVisible())
            return formulario;
    }
    return nullptr;
}

// The agreement company: its code and name, then Grava.
void cadastraConvenio(retaguarda::TConvenios &f)
{
    aperta(f.BtnNovo);
    ASSERT_EQ(QApplication::focusWidget(), f.DBEditCodigo);
    QTest::keyClicks(f.DBEditCodigo, QStringLiteral("10"));
    QTest::keyClick(f.DBEditCodigo, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f.DBEditNome);
    QTest::keyClicks(f.DBEditNome, Convenio);
    aperta(f.BtnGrava);
    EXPECT_FALSE(f.BtnGrava->isEnabled());
    pressKey(f, Qt::Key_Escape);
}

// The customer: the name, the agreement by its first letters, the CPF
// (formatted on leaving it), then Grava.
void cadastraCliente(retaguarda::TCadAss &f)
{
    aperta(f.BtnNovo);
    ASSERT_EQ(QApplication::focusWidget(), f.DBEditNome);
    QTest::keyClicks(f.DBEditNome, Cliente);
    escolhe(f.DBLookupConvenio, QStringLiteral("PREF"));
    f.DBEditCIC->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.DBEditCIC, QStringLiteral("52998224725"));
    QTest::keyClick(f.DBEditCIC, Qt::Key_Return);
    EXPECT_EQ(f.DBEditCIC->text(), QStringLiteral("529.982.247-25"));
    aperta(f.BtnGrava);
    EXPECT_FALSE(f.BtnGrava->isEnabled());
    pressKey(f, Qt::Key_Escape);
}

// The invoice type of a purchase by keys: "Novo", its description, the
// first item of each list but the issuer's second (an entry, issued by a
// third party, moving the stock, at cost, the price typed), "Grava", ESC.
void cadastraTipoNota(retaguarda::TFrmConfigNota &f)
{
    aperta(f.BtnNovo);
    QTest::keyClicks(f.DBEditDescricao, QStringLiteral("COMPRA PARA REVENDA"));
    for (QComboBox *lista : {f.DBComboNatureza, f.DBComboEmissor, f.DBComboAlterarEstoque, f.DBComboTipoPreco,
                             f.DBComboAlteracaoPreco}) {
        lista->setFocus(Qt::TabFocusReason);
        QTest::keyClick(lista, Qt::Key_Down);
        if (lista == f.DBComboEmissor)
            QTest::keyClick(lista, Qt::Key_Down);
    }
    aperta(f.BtnGrava);
    pressKey(f, Qt::Key_Escape);
}

// The boxes of paracetamol bought by the invoice, at their cost.
const char16_t *const CaixasCompradas = u"12";

// "Cadastro de Notas Fiscais": the type, the invoice's number, the
// supplier's CNPJ and state, the product by its code, the quantity and the
// unit price typed, "Lançar Item", "Cadastrar Nota" (its printout shown),
// ESC.
void lancaNotaDeCompra(retaguarda::TFrmCadastraNota &f)
{
    f.IB_LookupCombo1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.IB_LookupCombo1, Qt::Key_Down);
    for (const auto &[campo, texto] : {std::pair{f.Edit7, QStringLiteral("4821")},
                                       std::pair{f.Edit2, QStringLiteral("04252011000110")},
                                       std::pair{f.Edit4, QStringLiteral("PR")},
                                       std::pair{f.Edit5, QStringLiteral("DISTRIBUIDORA PARANA")},
                                       std::pair{f.EditPesquisa, QStringLiteral("7891058017392")}}) {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, texto);
    }
    digitaValor(f.HHFQuantidade, QString::fromUtf16(CaixasCompradas));
    digitaValor(f.HHFValorUnitario, QStringLiteral("5"));
    f.HHFSubtotal->setFocus(Qt::TabFocusReason);
    aperta(f.BitBtn1);
    aperta(f.BitBtn3);
    pressKey(f, Qt::Key_Escape);
}

TEST(CaminhoCompleto, FromANewDatabaseToAClosedTillWithACashAndACreditSaleOnTheCustomersAccount)
{
    Loja loja;
    ASSERT_TRUE(loja.criado()) << loja.saida().toStdString();
    instalaSintegra(loja.pasta());
    Wait::Instant semPausas;
    Mensagens mensagens;
    Formularios formularios;
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), formularios.driver());

    // The back office: the first employee logs in; the main window asks for
    // the company data and opens its form.
    {
        retaguarda::InicializaOrtiven ortiven(loja.pasta());
        ASSERT_EQ(ortiven.run(), retaguarda::InicializaOrtiven::Resultado::Login) << mensagens.novas().join(u'|').toStdString();
        ASSERT_EQ(mensagens.novas(), QStringList());
        formularios.quando<retaguarda::TDadosEmpresa>(preencheEmpresa);
        entra(*ortiven.login(), QStringLiteral("ADMINISTRADOR"), QStringLiteral("admin"));
        retaguarda::TF_Menu *menu = ortiven.menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(mensagens.novas(), QStringList{PreenchaEmpresa});
        EXPECT_EQ(formularios.abertos, QStringList{QStringLiteral("dolvero::retaguarda::TDadosEmpresa")});

        // Cadastro > Funcionários: the cashier and her first password.
        formularios.quando<retaguarda::TFuncionarios>(cadastraCaixa);
        formularios.quando<retaguarda::TCadSenha>(digitaSenha);
        escolheNoMenu(*menu, QStringLiteral("Cadastro"), QStringLiteral("Funcionários"));
        EXPECT_EQ(mensagens.novas(), QStringList());

        // Cadastro > Produtos.
        formularios.quando<retaguarda::TCadProduto>(cadastraProdutos);
        escolheNoMenu(*menu, QStringLiteral("Cadastro"), QStringLiteral("Produtos"));
        EXPECT_EQ(mensagens.novas(), QStringList());

        // Estoque > Inventário Inicial: the counts and their confirmation.
        formularios.quando<retaguarda::TFrmInventarioInicial>(contaInventario);
        escolheNoMenu(*menu, QStringLiteral("Estoque"), QStringLiteral("Inventário Inicial"));
        EXPECT_EQ(mensagens.novas(), (QStringList{retaguarda::TFrmInventarioInicial::ConfirmaDefinitivo,
                                                  retaguarda::TFrmInventarioInicial::Confirmado}));

        // Configurações > Configurações de Notas Fiscais: a purchase type;
        // Fiscal > Nota Fiscal Comum > Cadastro de Notas Fiscais: a
        // supplier's invoice of paracetamol, registered and printed.
        formularios.quando<retaguarda::TFrmConfigNota>(cadastraTipoNota);
        escolheNoMenu(*menu, QStringLiteral("Configurações"), QStringLiteral("Configurações de Notas Fiscais"));
        EXPECT_EQ(mensagens.novas(), QStringList());
        formularios.quando<retaguarda::TFrmCadastraNota>(lancaNotaDeCompra);
        formularios.drivers[QStringLiteral("dolvero::VisualizacaoRelatorio")] = [](QDialog &previa) { previa.reject(); };
        escolheNoMenu(*menu, QStringLiteral("Fiscal"), QStringLiteral("Nota Fiscal Comum"));
        QMenu *notas = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(notas && semAtalho(notas->title()) == QStringLiteral("Nota Fiscal Comum"));
        for (int passo = 0; !(notas->activeAction()
                              && semAtalho(notas->activeAction()->text()) == QStringLiteral("Cadastro de Notas Fiscais"))
                            && passo < 10;
             ++passo)
            QTest::keyClick(notas, Qt::Key_Down);
        QTest::keyClick(notas, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(mensagens.novas(), QStringList());
        EXPECT_TRUE(formularios.abertos.contains(QStringLiteral("dolvero::VisualizacaoRelatorio")));

        // Cadastro > Convênios > Empresas Conveniadas, then Cadastro >
        // Clientes: both open modeless.
        escolheNoMenu(*menu, QStringLiteral("Cadastro"), QStringLiteral("Convênios"));
        QMenu *convenios = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(convenios && semAtalho(convenios->title()) == QStringLiteral("Convênios"));
        for (int passo = 0; !(convenios->activeAction()
                              && semAtalho(convenios->activeAction()->text()) == QStringLiteral("Empresas Conveniadas"))
                            && passo < 10;
             ++passo)
            QTest::keyClick(convenios, Qt::Key_Down);
        QTest::keyClick(convenios, Qt::Key_Return);
        QCoreApplication::processEvents();
        retaguarda::TConvenios *formConvenios = aberto<retaguarda::TConvenios>();
        ASSERT_NE(formConvenios, nullptr);
        cadastraConvenio(*formConvenios);
        deletePendingWindows();
        EXPECT_EQ(mensagens.novas(), QStringList());
        escolheNoMenu(*menu, QStringLiteral("Cadastro"), QStringLiteral("Clientes"));
        QCoreApplication::processEvents();
        retaguarda::TCadAss *formClientes = aberto<retaguarda::TCadAss>();
        ASSERT_NE(formClientes, nullptr);
        cadastraCliente(*formClientes);
        deletePendingWindows();
        EXPECT_EQ(mensagens.novas(), QStringList());

        // Cadastro > Sair.
        escolheNoMenu(*menu, QStringLiteral("Cadastro"), QStringLiteral("Sair"));
        deletePendingWindows();
        EXPECT_EQ(ortiven.menu(), nullptr);
        EXPECT_EQ(mensagens.novas(), QStringList());
    }
    EXPECT_EQ(formularios.abertos,
              (QStringList{QStringLiteral("dolvero::retaguarda::TDadosEmpresa"),
                           QStringLiteral("dolvero::retaguarda::TFuncionarios"),
                           QStringLiteral("dolvero::retaguarda::TCadSenha"),
                           QStringLiteral("dolvero::retaguarda::TCadProduto"),
                           QStringLiteral("dolvero::retaguarda::TFrmInventarioInicial"),
                           QStringLiteral("dolvero::retaguarda::TFrmConfigNota"),
                           QStringLiteral("dolvero::retaguarda::TFrmCadastraNota"),
                           QStringLiteral("dolvero::VisualizacaoRelatorio")}));
    formularios.abertos.clear();

    // The checkout: the cashier logs in and opens the till with its float.
    pos::InicializaPDV pdvInicio(loja.pasta());
    ASSERT_EQ(pdvInicio.run(), pos::InicializaPDV::Resultado::Login) << mensagens.novas().join(u'|').toStdString();
    ASSERT_EQ(mensagens.novas(), QStringList());
    formularios.quando<pos::TFrmAberturaCaixa>([](pos::TFrmAberturaCaixa &f) {
        digitaValor(f.CurrencyEdit1, QStringLiteral("100"));
        QTest::keyClick(f.CurrencyEdit1, Qt::Key_Return);
        QTest::keyClick(f.BitBtn1, Qt::Key_Return);
    });
    entra(*pdvInicio.login(), QStringLiteral("JOANA CAIXA"), QStringLiteral("cx2024"));
    pos::TPDV *pdv = pdvInicio.pdv();
    ASSERT_NE(pdv, nullptr);
    ASSERT_TRUE(pdv->isVisible());
    ASSERT_TRUE(pdv->TelaPronta);
    pdv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pdv));
    EXPECT_EQ(formularios.abertos, QStringList{QStringLiteral("dolvero::pos::TFrmAberturaCaixa")});
    EXPECT_EQ(mensagens.novas(), QStringList());

    // The sale: ENTER on the idle panel, the items as "quantity*code", F12,
    // the cash handed over, ENTER to the last page and ENTER to record it.
    pressKey(*pdv, Qt::Key_Return);
    ASSERT_TRUE(pdv->paginaMostrada(pos::TPDV::PaginaItens));
    Money total;
    for (const Produto &p : Produtos) {
        if (!p.vendido)
            continue;
        ASSERT_EQ(QApplication::focusWidget(), pdv->Edit1);
        QTest::keyClicks(pdv->Edit1, QString::fromUtf16(p.vendido) + u'*' + p.codigo);
        QTest::keyClick(pdv->Edit1, Qt::Key_Return);
        total += precoDeVenda(p).multiplied(quantidade(p.vendido), Rounding::HalfAwayFromZero).rounded(2, Rounding::HalfAwayFromZero);
    }
    ASSERT_EQ(mensagens.novas(), QStringList());
    ASSERT_EQ(pdv->TotalVenda, total);
    ASSERT_EQ(total, reais(u"21,90"));
    // F9: the sale is delivered. The phone first, then ENTER from field to
    // field down to "Cadastrar entrega"; the city is the shop's.
    formularios.quando<pos::TFrmLocalEntrega>([](pos::TFrmLocalEntrega &f) {
        for (const QString &campo : {QStringLiteral("1932345678"), QStringLiteral("Maria Souza"),
                                     QStringLiteral("Rua das Flores, 10"), QStringLiteral("Centro"), QString(),
                                     QString(), QStringLiteral("50")}) {
            typeText(f, campo);
            pressKey(f, Qt::Key_Return);
        }
        ASSERT_EQ(QApplication::focusWidget(), f.BitBtn1);
        pressKey(f, Qt::Key_Return);
    });
    pressKey(*pdv, Qt::Key_F9);
    ASSERT_EQ(mensagens.novas(), QStringList());
    pdv->activateWindow(); // back from the form, as the window system does
    ASSERT_TRUE(QTest::qWaitForWindowActive(pdv));
    pressKey(*pdv, Qt::Key_F12);
    ASSERT_TRUE(pdv->paginaMostrada(pos::TPDV::PaginaPagamento));
    pressKey(*pdv, Qt::Key_F2); // "Dinheiro"
    ASSERT_EQ(QApplication::focusWidget(), pdv->hhfCurrencyEdit1);
    QTest::keyClicks(pdv->hhfCurrencyEdit1, QStringLiteral("50"));
    ASSERT_EQ(pdv->hhfCurrencyEdit1->value(), reais(u"50"));
    pressKey(*pdv, Qt::Key_Return);
    pressKey(*pdv, Qt::Key_Return);
    ASSERT_TRUE(pdv->paginaMostrada(pos::TPDV::PaginaFinal));
    pressKey(*pdv, Qt::Key_Return);
    EXPECT_EQ(mensagens.novas(), QStringList{VendaGravada});
    EXPECT_FALSE(pdv->Panel13->isHidden()); // idle again

    // A credit sale to the agreement's customer: ENTER, F4 and the customer
    // searched by name, the item, F12 and one instalment, ENTER to record it.
    const Produto &aPrazo = Produtos[2];
    pressKey(*pdv, Qt::Key_Return);
    ASSERT_TRUE(pdv->paginaMostrada(pos::TPDV::PaginaItens));
    formularios.quando<pos::TSelClientes>([](pos::TSelClientes &f) {
        f.Edit1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.Edit1, QStringLiteral("MARIA"));
        QTest::keyClick(f.Edit1, Qt::Key_Down);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    });
    pressKey(*pdv, Qt::Key_F4);
    ASSERT_EQ(pdv->Label8->text(), pos::TPDV::VendaAPrazo);
    pdv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pdv));
    QTest::keyClicks(pdv->Edit1, QStringLiteral("1*") + aPrazo.codigo);
    QTest::keyClick(pdv->Edit1, Qt::Key_Return);
    ASSERT_EQ(pdv->TotalVenda, precoDeVenda(aPrazo));
    formularios.quando<pos::TFormaPagamento>([](pos::TFormaPagamento &f) {
        f.SpinEdit1->setFocus(Qt::TabFocusReason);
        f.SpinEdit1->selectAll();
        QTest::keyClicks(f.SpinEdit1, QStringLiteral("1"));
        aperta(f.BitBtn1);
    });
    pressKey(*pdv, Qt::Key_F12);
    ASSERT_TRUE(pdv->paginaMostrada(pos::TPDV::PaginaFinal)) << mensagens.novas().join(u'|').toStdString();
    pressKey(*pdv, Qt::Key_Return);
    EXPECT_EQ(mensagens.novas(), QStringList{VendaGravada});
    EXPECT_FALSE(pdv->Panel13->isHidden());

    // F2, the cashier menu: F8 shows the till's totals, F9 and F2 close the
    // session without the Z reading; the program ends.
    TotaisCaixa apurado;
    formularios.quando<TFechaCaixa>([&](TFechaCaixa &f) {
        apurado = f.totais();
        pressKey(f, Qt::Key_Escape);
    });
    formularios.drivers[QStringLiteral("dolvero::pos::TFrmMenu")] = [](QDialog &menu) {
        pressKey(menu, Qt::Key_F8);
        pressKey(menu, Qt::Key_F9);
    };
    formularios.drivers[QStringLiteral("dolvero::pos::TFrmMenuCaixa")] = [](QDialog &menu) { pressKey(menu, Qt::Key_F2); };
    formularios.abertos.clear();
    pressKey(*pdv, Qt::Key_F2);
    deletePendingWindows();
    EXPECT_EQ(formularios.abertos, (QStringList{QStringLiteral("dolvero::pos::TFrmMenu"),
                                                QStringLiteral("dolvero::TFechaCaixa"),
                                                QStringLiteral("dolvero::pos::TFrmMenuCaixa")}));
    EXPECT_EQ(mensagens.novas(), QStringList{FechaSessao});
    EXPECT_EQ(pdvInicio.pdv(), nullptr);
    EXPECT_EQ(apurado.troco, reais(u"100"));
    EXPECT_EQ(apurado.dinheiro, reais(u"21,90"));
    EXPECT_EQ(apurado.vendasVista, reais(u"21,90"));
    EXPECT_EQ(apurado.valorEmCaixa(), reais(u"121,90"));

    // The database: the company with its city, the cashier, the closed
    // session, the sale's rows, the products with their stock less what was
    // sold, and the sale's row of the till.
    const fb::Row empresa = loja.consulta(QStringLiteral("SELECT CIDADE, CODIGOMUNICIPIO, ESTADO, DATACONFIRMACAOESTOQUE "
                                                         "FROM PADRAO")).front();
    EXPECT_EQ(empresa.string(QStringLiteral("CIDADE")), QStringLiteral("Campinas"));
    EXPECT_EQ(empresa.integer(QStringLiteral("CODIGOMUNICIPIO")), 3509502);
    EXPECT_EQ(empresa.string(QStringLiteral("ESTADO")), QStringLiteral("SP"));
    EXPECT_TRUE(empresa.date(QStringLiteral("DATACONFIRMACAOESTOQUE")).has_value());

    const std::vector<fb::Row> caixas =
        loja.consulta(QStringLiteral("SELECT CODIGO, SENHA, PDV FROM FUNCIONARIOS WHERE NOME = 'JOANA CAIXA'"));
    ASSERT_EQ(caixas.size(), 1u);
    const std::int64_t operadora = *caixas[0].integer(QStringLiteral("CODIGO"));
    EXPECT_TRUE(verifyPassword(QStringLiteral("cx2024"), caixas[0].string(QStringLiteral("SENHA"))));
    EXPECT_EQ(caixas[0].string(QStringLiteral("PDV")), QStringLiteral("Y"));

    const std::vector<fb::Row> entregas = loja.consulta(
        QStringLiteral("SELECT NOME, TELEFONE, ENDERECO, BAIRRO, CIDADE, TROCOPARA, VALOR FROM ENTREGAS"));
    ASSERT_EQ(entregas.size(), 1u);
    EXPECT_EQ(entregas[0].string(QStringLiteral("NOME")), QStringLiteral("MARIA SOUZA"));
    EXPECT_EQ(entregas[0].string(QStringLiteral("TELEFONE")), QStringLiteral("(19)3234-5678"));
    EXPECT_EQ(entregas[0].string(QStringLiteral("ENDERECO")), QStringLiteral("RUA DAS FLORES, 10"));
    EXPECT_EQ(entregas[0].string(QStringLiteral("BAIRRO")), QStringLiteral("CENTRO"));
    EXPECT_EQ(entregas[0].string(QStringLiteral("CIDADE")), QStringLiteral("Campinas"));
    EXPECT_EQ(entregas[0].money(QStringLiteral("TROCOPARA")), reais(u"50"));

    const std::vector<fb::Row> sessoes = loja.consulta(
        QStringLiteral("SELECT TERMINAL, IDSESSAO, OPERADOR, TROCOINICIAL, FECHAMENTO FROM SESSAOCAIXA"));
    ASSERT_EQ(sessoes.size(), 1u);
    const fb::Row &sessao = sessoes[0];
    EXPECT_EQ(sessao.integer(QStringLiteral("OPERADOR")), operadora);
    EXPECT_EQ(sessao.money(QStringLiteral("TROCOINICIAL")), reais(u"100"));
    EXPECT_FALSE(fb::isNull(sessao[QStringLiteral("FECHAMENTO")]));
    EXPECT_EQ(sessao.integer(QStringLiteral("TERMINAL")), pdvInicio.caixa());

    const std::vector<fb::Row> vendas = loja.consulta(QStringLiteral(
        "SELECT VENDA, CODIGOPRODUTO, QUANTIDADE, PRECOTOTAL, NATUREZA, ATENDENTE, TERMINAL, IDSESSAO "
        "FROM VENDAS WHERE NATUREZA = 'Vista' ORDER BY CODIGOPRODUTO"));
    QStringList itens;
    for (const fb::Row &v : vendas) {
        itens << QStringLiteral("%1 %2 %3 %4").arg(v.string(QStringLiteral("CODIGOPRODUTO")),
                                                   v.quantity(QStringLiteral("QUANTIDADE"))->format(),
                                                   v.money(QStringLiteral("PRECOTOTAL"))->format(),
                                                   v.string(QStringLiteral("NATUREZA")));
        EXPECT_EQ(v.integer(QStringLiteral("VENDA")), vendas.front().integer(QStringLiteral("VENDA")));
        EXPECT_EQ(v.integer(QStringLiteral("ATENDENTE")), operadora);
        EXPECT_EQ(v.integer(QStringLiteral("TERMINAL")), pdvInicio.caixa());
        EXPECT_EQ(v.integer(QStringLiteral("IDSESSAO")), sessao.integer(QStringLiteral("IDSESSAO")));
    }
    EXPECT_EQ(itens, (QStringList{QStringLiteral("7891000100103 2,000 9,00 Vista"),
                                  QStringLiteral("7896422507462 1,000 12,90 Vista")}));

    for (const Produto &p : Produtos) {
        const std::vector<fb::Row> linha = loja.consulta(
            QStringLiteral("SELECT PRODUTO, UNIDADE, PRECOCUSTO, LUCRO, PRECOVENDA, TRIBUTACAO, ALIQUOTA, ESTOQUEATUAL "
                           "FROM PRODUTOS WHERE CODIGO = ?"),
            {p.codigo});
        ASSERT_EQ(linha.size(), 1u) << p.codigo.toStdString();
        EXPECT_EQ(linha[0].string(QStringLiteral("PRODUTO")), p.nome);
        EXPECT_EQ(linha[0].string(QStringLiteral("UNIDADE")), p.unidade);
        EXPECT_EQ(linha[0].money(QStringLiteral("PRECOCUSTO")), reais(p.custo));
        EXPECT_EQ(linha[0].money(QStringLiteral("LUCRO")), reais(p.margem));
        EXPECT_EQ(linha[0].money(QStringLiteral("PRECOVENDA")), precoDeVenda(p));
        EXPECT_EQ(linha[0].string(QStringLiteral("TRIBUTACAO")), p.tributacao);
        EXPECT_EQ(linha[0].money(QStringLiteral("ALIQUOTA")), reais(p.aliquota ? p.aliquota : u"0"));
        const Quantity esperado = quantidade(p.inventario) - (p.vendido ? quantidade(p.vendido) : Quantity())
            - (&p == &aPrazo ? quantidade(u"1") : Quantity())
            + (p.codigo == QStringLiteral("7891058017392") ? quantidade(CaixasCompradas) : Quantity());
        EXPECT_EQ(linha[0].quantity(QStringLiteral("ESTOQUEATUAL")), esperado) << p.codigo.toStdString();
    }

    // The supplier's invoice, with its item.
    const std::vector<fb::Row> nota = loja.consulta(QStringLiteral(
        "SELECT N.CPFCNPJ, N.TOTALGERALNOTA, I.CODIGOPRODUTO, I.SALDO FROM NOTASENTRADASESAIDAS N "
        "JOIN ITENSENTRADASESAIDAS I ON I.SEQNOTAFISCAL = N.SEQUENCIAL"));
    ASSERT_EQ(nota.size(), 1u);
    EXPECT_EQ(nota[0].string(QStringLiteral("CPFCNPJ")), QStringLiteral("04.252.011/0001-10"));
    EXPECT_EQ(nota[0].money(QStringLiteral("TOTALGERALNOTA")), reais(u"60"));
    EXPECT_EQ(nota[0].quantity(QStringLiteral("SALDO")), quantidade(CaixasCompradas));

    const std::vector<fb::Row> movimento = loja.consulta(
        QStringLiteral("SELECT CODIGOVENDA, DINHEIRO, TROCO, TOTAL, TERMINAL, IDSESSAO FROM CAIXA "
                       "WHERE CODIGOVENDA IS NOT NULL"));
    ASSERT_EQ(movimento.size(), 1u);
    EXPECT_EQ(movimento[0].integer(QStringLiteral("CODIGOVENDA")), vendas.front().integer(QStringLiteral("VENDA")));
    EXPECT_EQ(movimento[0].money(QStringLiteral("DINHEIRO")), reais(u"50"));
    EXPECT_EQ(movimento[0].money(QStringLiteral("TROCO")), reais(u"28,10"));
    EXPECT_EQ(movimento[0].money(QStringLiteral("TOTAL")), reais(u"21,90"));
    EXPECT_EQ(movimento[0].integer(QStringLiteral("IDSESSAO")), sessao.integer(QStringLiteral("IDSESSAO")));

    // The customer of the agreement, and the credit sale on the account.
    const std::vector<fb::Row> clientes = loja.consulta(QStringLiteral(
        "SELECT C.CODIGO, C.CIC, V.CODIGOINTERNO FROM CLIENTES C JOIN CONVENIOS V ON V.CODIGO = C.CONVENIOS"));
    ASSERT_EQ(clientes.size(), 1u);
    EXPECT_EQ(clientes[0].string(QStringLiteral("CIC")), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(clientes[0].integer(QStringLiteral("CODIGOINTERNO")), 10);
    const std::vector<fb::Row> vendaAPrazo = loja.consulta(
        QStringLiteral("SELECT VENDA, CODIGOPRODUTO, PRECOTOTAL FROM VENDAS WHERE NATUREZA = 'Prazo' AND CODIGOCLIENTE = ?"),
        {clientes[0][QStringLiteral("CODIGO")]});
    ASSERT_EQ(vendaAPrazo.size(), 1u);
    EXPECT_EQ(vendaAPrazo[0].string(QStringLiteral("CODIGOPRODUTO")), aPrazo.codigo);
    const QString numeroDaVenda = QString::number(*vendaAPrazo[0].integer(QStringLiteral("VENDA")));

    // The back office again, after the till closed: the customer's statement
    // and open instalment show the sale.
    QStringList ficha;
    QStringList prestacoes;
    QString totalDasCompras;
    {
        retaguarda::InicializaOrtiven ortiven(loja.pasta());
        ASSERT_EQ(ortiven.run(), retaguarda::InicializaOrtiven::Resultado::Login) << mensagens.novas().join(u'|').toStdString();
        entra(*ortiven.login(), QStringLiteral("ADMINISTRADOR"), QStringLiteral("admin"));
        retaguarda::TF_Menu *menu = ortiven.menu();
        ASSERT_NE(menu, nullptr);
        escolheNoMenu(*menu, QStringLiteral("Cadastro"), QStringLiteral("Clientes"));
        QCoreApplication::processEvents();
        retaguarda::TCadAss *f = aberto<retaguarda::TCadAss>();
        ASSERT_NE(f, nullptr);
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        ASSERT_TRUE(f->consulta().localiza(QStringLiteral("NOME"), Cliente));
        f->PageControl1->setFocus(Qt::TabFocusReason);
        for (int passo = 0; f->PageControl1->currentIndex() != retaguarda::TCadAss::Ficha && passo < 10; ++passo)
            QTest::keyClick(f->PageControl1, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(f->PageControl1->currentIndex(), retaguarda::TCadAss::Ficha);
        for (const fb::Row &linha : f->QFicha->linhas())
            ficha << linha.string(QStringLiteral("DESCRICAO")) + u' ' + fb::displayText(linha[QStringLiteral("DEBITO")])
                    + u' ' + fb::displayText(linha[QStringLiteral("SALDO")]);
        QTest::keyClick(f->PageControl1, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(f->PageControl1, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(f->PageControl1->currentIndex(), retaguarda::TCadAss::Prestacoes);
        for (const fb::Row &linha : f->QParcelas->linhas())
            prestacoes << fb::displayText(linha[QStringLiteral("VALORRESTANTE")]);
        totalDasCompras = f->LabelTotalCompras->text();
        pressKey(*f, Qt::Key_Escape);
        deletePendingWindows();
        escolheNoMenu(*menu, QStringLiteral("Cadastro"), QStringLiteral("Sair"));
        deletePendingWindows();
        EXPECT_EQ(mensagens.novas(), QStringList());
    }
    const QString preco = precoDeVenda(aPrazo).format();
    EXPECT_EQ(ficha, QStringList{QStringLiteral("VENDA A PRAZO ") + numeroDaVenda + u' ' + preco + u' ' + preco});
    EXPECT_EQ(prestacoes, QStringList{preco});
    EXPECT_EQ(totalDasCompras, QStringLiteral("R$ ") + preco);
}

} // namespace

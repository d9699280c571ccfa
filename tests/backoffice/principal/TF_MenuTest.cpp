#include "backoffice/catalogo/FormulariosCatalogo.h"
#include "backoffice/catalogo/TSubSecao.h"
#include "backoffice/cobranca/FormulariosCobranca.h"
#include "backoffice/cobranca/TBanco.h"
#include "backoffice/cobranca/TCobranca.h"
#include "backoffice/entregas/FormulariosEntregas.h"
#include "backoffice/financeiro/FormulariosFinanceiro.h"
#include "backoffice/principal/TF_Menu.h"
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "backoffice/precos/RegistraFormulariosPrecos.h"
#include "backoffice/precos/SelecaoEtiquetas.h"
#include "backoffice/precos/TFrmEtiquetaProdutos.h"
#include "backoffice/estoque/FormulariosEstoque.h"
#include "backoffice/estoque/TFrmAuxCompras.h"
#include "common/cadastro/AlteracoesPendentes.h"
#include "common/cadastro/FormularioCadastro.h"
#include "common/fechamento/TFechaCaixa.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/processo/Clock.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/backoffice/dados/CadastrosDeclarados.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/backoffice/sintegra/BibliotecaSintegra.h"
#include "tests/support/DadosDaEmpresa.h"
#include "tests/support/Compactados.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/TestFiles.h"
#include "backoffice/servicos/ServidoresAtualizacao.h"
#include "common/configuracao/IniFile.h"

#include <QApplication>
#include <QComboBox>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

using namespace dolvero;
using namespace dolvero::retaguarda;
using dolvero::test::MessageRecorder;

namespace dolvero::teste {

// A form of a class that the main window opens by its name.
class TSecao : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
};

} // namespace dolvero::teste

// GoogleTest finds PrintTo through the namespace of its argument, so the function must be where
// QString is. These macros open that namespace when Qt was built inside one and are empty
// otherwise.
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
const QString Inconsistencia = QStringLiteral("Inconsistência no sistema!!! Dados de preenchimento obrigatório "
                                              "estão em branco!!! O sistema será fechado!!!");
const QString NaoDisponivel = QStringLiteral("Operação não disponível para este módulo!!!");

// Every item of the menu bar as "Menu > Submenu > Item", in order.
void itens(const QMenu &menu, const QString &caminho, QStringList &lista, std::map<QString, QAction *> &acoes)
{
    // Walks the menus depth first. A submenu adds its caption to the path and is not listed
    // itself, giving entries such as "Fiscal > Nota Fiscal Comum > Cadastro de Notas Fiscais". The
    // action is stored under the same path, so two items with equal captions in one menu would
    // share a map entry.
    for (QAction *acao : menu.actions()) {
        if (acao->isSeparator())
            continue;
        const QString nome = caminho + QStringLiteral(" > ") + acao->text();
        if (acao->menu()) {
            itens(*acao->menu(), nome, lista, acoes);
            continue;
        }
        lista << nome;
        acoes[nome] = acao;
    }
}

// The main window over a connected data module, with the company data
// complete and a session user of the given rights.
class TF_MenuTest : public test::ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        // Comes first, because the steps below use the database and the data module it prepares.
        // Company data must be complete before a window is shown: with a blank field the window
        // closes itself and disconnects.
        ModuloRetaguarda::SetUp();
        test::completaDadosDaEmpresa(db);
        // The fiscal items load the Sintegra library from the program's folder.
        test::instalaSintegra(dm.pastaPrograma());
        // The NF-e items find the NF-e schemas beside the program.
        QDir(dm.pastaPrograma()).mkpath(QStringLiteral("Schemas"));
        // A minimal schema suffices for the items to find the folder filled. The download test
        // deletes the folder again to get the opposite situation.
        test::writeBytes(QDir(dm.pastaPrograma()).filePath(QStringLiteral("Schemas/nfe_v4.00.xsd")), "<xs:schema/>");
    }

    void TearDown() override
    {
        // The registered factories capture this fixture, which is about to be destroyed, so they
        // must leave the registry first.
        for (const QString &classe : registradas_)
            RegistroFormularios::retira(classe);
        // Closes forms that a test left open. The main window is left out, since closing it runs
        // the program's ending, with its questions and its disconnection; it is deleted below
        // instead.
        for (QWidget *janela : QApplication::topLevelWidgets()) {
            if (janela != menu.data())
                janela->close();
        }
        // The QPointer is null if the window was never made or is already gone, and deleting null
        // does nothing.
        delete menu.data();
        test::deletePendingWindows();
    }

    // A new employee, the session user, with every right of the main
    // window 'Y' but the one given (NULL when `valor` is null).
    void sessao(int codigo = 700, const char *coluna = nullptr, const char *valor = nullptr)
    {
        // Must name every right that the tests vary: a column absent from this list would get no
        // value and the case would silently test nothing.
        static const char *const direitos[] = {"CADASTRO", "ADMINISTRADOR", "RELATORIOS", "FINANCEIROS",
                                               "ESTOQUE",  "FISCAL",        "CANCELAMENTOS"};
        QStringList colunas{QStringLiteral("CODIGO"), QStringLiteral("NOME")};
        const QString nome = QStringLiteral("FUNCIONARIO %1").arg(codigo);
        std::vector<fb::Value> valores{std::int64_t(codigo), nome};
        for (const char *direito : direitos) {
            colunas << QLatin1String(direito);
            // For example, sessao(701, "CADASTRO", "N") stores 'N' in CADASTRO and 'Y' in the
            // other six. With a null valor CADASTRO becomes NULL, and with a null coluna all seven
            // are 'Y'.
            const bool este = coluna && qstrcmp(coluna, direito) == 0;
            valores.push_back(!este ? fb::Value(QStringLiteral("Y"))
                                    : valor ? fb::Value(QString::fromLatin1(valor)) : fb::Value());
        }
        // Column names and placeholders are built from the same list: two fixed columns and seven
        // rights make nine question marks, matched by nine values in the same order.
        db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (%1) VALUES (%2)")
                       .arg(colunas.join(u','), QStringList(colunas.size(), QStringLiteral("?")).join(u',')),
                   valores);
        dm.iniciaSessao(UsuarioSessao{codigo, nome, {}});
    }

    // Shows the window as the login does, answering its message boxes,
    // and lets its first show run.
    void mostra(DialogHost::FormDriver formularios = {})
    {
        // Overwrites the pointer without deleting a previous window, so a test that shows a second
        // one must delete the first beforehand.
        menu = new TF_Menu(dm);
        // Answers messages during the first show only. Once mostra() returns, each test has to
        // install its own answers before it triggers anything that may ask.
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), std::move(formularios));
        menu->show();
        // Two passes, so that work queued by the first show runs, and so does whatever that work
        // queues in turn. The check of the company data has happened by the time this returns.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // A form for the class (a plain dialog named as the class, or a form
    // of the class itself), counting the ones made.
    template <class Formulario = QDialog>
    void registra(const QString &classe)
    {
        registradas_ << classe;
        // Runs each time the program asks for the class. The object name lets a test recognise the
        // form even when it is a plain QDialog, and the counter tells a newly made form from one
        // brought forward.
        RegistroFormularios::registra(classe, [this, classe](QWidget *dono) {
            QDialog *form = new Formulario(dono);
            form->setObjectName(classe);
            ++criados[classe];
            return form;
        });
    }

    // The real form of the class, over the data module.
    template <class Formulario>
    void registraDoModulo()
    {
        // The name comes from the form's meta-object, so it cannot drift from the class. It is
        // also noted for TearDown.
        registradas_ << RegistroFormularios::nomeDaClasse(Formulario::staticMetaObject);
        RegistroFormularios::registra(registradas_.last(),
                                      [this](QWidget *dono) -> QWidget * { return new Formulario(dm, dono); });
    }

    // The real register an area declares under the class name, over the
    // data module.
    void registraDeclarado(std::span<const CadastroDoMenu> cadastros, QStringView classe)
    {
        // The factory captures this register by reference, so the declared table must live at
        // least as long as the registration.
        const RegistroSimples &registro = test::registroDeclarado(cadastros, classe);
        registradas_ << registro.classe;
        RegistroFormularios::registra(registro.classe, [this, &registro](QWidget *dono) -> QWidget * {
            return new FormularioCadastro(dm, registro, dono);
        });
    }

    // Becomes null by itself when the window is destroyed, which lets tests delete it between
    // cases and TearDown delete whatever is left.
    QPointer<TF_Menu> menu;
    // Reading a class that was never made adds it with 0, so a test can expect zero without a
    // special case.
    std::map<QString, int> criados;

private:
    QStringList registradas_;
};

TEST_F(TF_MenuTest, EveryItemWithItsCaptionUnderItsMenu)
{
    sessao();
    mostra();
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("BREVATINA - Sistema de Gerenciamento de Drogarias"));
    QStringList tops;
    for (QAction *acao : menu->menuBar()->actions())
        tops << acao->text();
    // Captions are compared with their ampersands, so the keyboard mnemonics are checked along
    // with the words.
    EXPECT_EQ(tops, (QStringList{u"&Cadastro"_qs, u"&Relatórios"_qs, u"Estoque"_qs, u"Financeiro"_qs, u"Fiscal"_qs,
                                 u"Integrações"_qs, u"Con&figurações"_qs, u"&Ajuda"_qs}));
    QStringList lista;
    std::map<QString, QAction *> acoes;
    // Every top entry is expected to have a menu, since its menu pointer is dereferenced directly.
    for (QAction *acao : menu->menuBar()->actions())
        itens(*acao->menu(), acao->text(), lista, acoes);
    const QStringList esperado = {
        u"&Cadastro > &Clientes"_qs,
        u"&Cadastro > F&uncionários"_qs,
        u"&Cadastro > Convênios > Empresas Conveniadas"_qs,
        u"&Cadastro > Convênios > Geração de Remessa"_qs,
        u"&Cadastro > Convênios > Consulta/Quitação/Cancelamento de Remessa"_qs,
        u"&Cadastro > &Produtos"_qs,
        u"&Cadastro > &Fornecedores"_qs,
        u"&Cadastro > Laboratórios/Fabricantes"_qs,
        u"&Cadastro > Classes de Produtos"_qs,
        u"&Cadastro > Sub-Classes de Produtos"_qs,
        u"&Cadastro > Classe de Preços"_qs,
        u"&Cadastro > Matéria-Prima"_qs,
        u"&Cadastro > Entregas > Entregadores"_qs,
        u"&Cadastro > Entregas > Setores de Entrega"_qs,
        u"&Cadastro > Entregas > Consulta/Baixa de Entregas"_qs,
        u"&Cadastro > Entregas > Lista de Entregas"_qs,
        u"&Cadastro > Contas Financeiras"_qs,
        u"&Cadastro > Cartões de Crédito/Débito"_qs,
        u"&Cadastro > Lançamentos Contábeis"_qs,
        u"&Cadastro > Formas de Pagamento"_qs,
        u"&Cadastro > Sai&r"_qs,
        u"&Relatórios > Lista de Clientes"_qs,
        u"&Relatórios > Débito de Clientes"_qs,
        u"&Relatórios > Aniversariantes"_qs,
        u"&Relatórios > Fo&rnecedores"_qs,
        u"&Relatórios > Geração de Etiquetas de Preços"_qs,
        u"&Relatórios > Lista de Preços de Produtos"_qs,
        u"&Relatórios > Venda de Produtos"_qs,
        u"&Relatórios > Relatório de Estoque"_qs,
        u"&Relatórios > Listagem das transferências"_qs,
        u"&Relatórios > Sugestão de Compras"_qs,
        u"&Relatórios > Relatório de Notas Fiscais"_qs,
        u"&Relatórios > Relatório de Lucratividade"_qs,
        u"&Relatórios > Vendas Diárias"_qs,
        u"&Relatórios > Comissão de Vendedores"_qs,
        u"&Relatórios > Boletos Emitidos e Recebidos"_qs,
        u"Estoque > Inventário Inicial"_qs,
        u"Estoque > Análise de Produtos"_qs,
        u"Estoque > Envio de Matéria Prima para Produção"_qs,
        u"Financeiro > Boletos > Emissão de Boletos"_qs,
        u"Financeiro > Boletos > Retorno de Boletos"_qs,
        u"Financeiro > Boletos > Cadastramento de Débito Automático"_qs,
        u"Financeiro > Boletos > Desfazer Geração de Boletos"_qs,
        u"Financeiro > Boletos > Segunda Via de Boletos"_qs,
        u"Financeiro > Boletos > Envio de Boletos por Email"_qs,
        u"Financeiro > Receitas e Despesas"_qs,
        u"Financeiro > Cheques Recebidos"_qs,
        u"Financeiro > Cancelar Venda à vista"_qs,
        u"Financeiro > Cancelar Venda a Prazo"_qs,
        u"Financeiro > Cancelar Recebimento"_qs,
        u"Financeiro > Apuração de Caixa"_qs,
        u"Fiscal > Nota Fiscal Comum > Cadastro de Notas Fiscais"_qs,
        u"Fiscal > Nota Fiscal Comum > Manutenção de Notas Fiscais"_qs,
        u"Fiscal > Nota Fiscal Eletrônica > Cadastrar/Alterar Notas Fiscais"_qs,
        u"Fiscal > Nota Fiscal Eletrônica > Enviar/Excluir Notas Fiscais"_qs,
        u"Fiscal > Nota Fiscal Eletrônica > Consultar/Cancelar Notas Fiscais"_qs,
        u"Fiscal > Corrigir inconsistência de alíquotas"_qs,
        u"Fiscal > Geração do SINTEGRA"_qs,
        u"Integrações > ABCFARMA > Atualização de Preços"_qs,
        u"Integrações > Farmácia Popular > Cancelar Vendas"_qs,
        u"Con&figurações > Dados da Empresa"_qs,
        u"Con&figurações > Configurações do Sistema"_qs,
        u"Con&figurações > Configurações Financeiras"_qs,
        u"Con&figurações > Configurações de Notas Fiscais"_qs,
        u"Con&figurações > Configurações de Boletos"_qs,
        u"Con&figurações > Configurações da Nota Fiscal Eletrônica"_qs,
        u"Con&figurações > Cartas de Cobranças"_qs,
        u"Con&figurações > Alterar Senha-Gerente"_qs,
        u"&Ajuda > Calculadora"_qs,
        u"&Ajuda > Verificar Atualizações"_qs,
        u"&Ajuda > &Sobre o Sistema"_qs,
    };
    // Compares the complete list in order. A new, moved or renamed item therefore needs its line
    // changed above at the matching place.
    EXPECT_EQ(lista, esperado);
    EXPECT_EQ(acoes[u"&Cadastro > Sai&r"_qs]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
}

// Each item opens its form by the class name, modally or not.
TEST_F(TF_MenuTest, ItemsOpenTheirFormsByClassName)
{
    sessao();
    mostra();
    // The first column is the action's object name, where accented letters are simply absent, as
    // in "Funcionrios1". It is the key that item() looks up, independent of the caption.
    const struct {
        const char *item; // object name
        const char *classe;
        bool modal;
    } casos[] = {
        {"Clientes1", "TCadAss", false},
        {"Funcionrios1", "TFuncionarios", true},
        {"EmpresasConveniadas1", "TConvenios", false},
        {"GeraodeRemessa1", "TGeraRemessaConvenio", true},
        {"ConsultaQuitaoCancelamentodeRemessa1", "TFrmConsultaRemessa", true},
        {"Produtos1", "TCadProduto", true},
        {"Fornecedores1", "TFornecedor", true},
        {"LaboratriosFabricantes1", "TLaboratorios", false},
        {"ClassesdeProdutos1", "TSecao", false},
        {"SubClassesdeProdutos1", "TSubSecao", false},
        {"ClassedePreos1", "TFrmClassePrecos", false},
        {"MatriaPrima1", "TMateriaPrima", false},
        {"Entregadores1", "TFrmEntregadores", true},
        {"SetoresdeEntrega1", "TFrmSetoresEntrega", true},
        {"ConsultaBaixadeEntregas1", "TFrmEntregas", true},
        {"ListadeEntregas1", "TFrmListaEntregas", true},
        {"ContasFinanceiras1", "TFrmContasFinanceiras", false},
        {"CartesdeCrditoDbito1", "TFrmCartoes", false},
        {"LanamentosContbeis1", "TLancamentosFinanceiros", false},
        {"FormasdePagamento1", "TFormasPag", false},
        {"ListadeClientes1", "TQRRelatClientes", false},
        {"DbitodeClientes1", "TDebClientes", false},
        {"Aniversariantes1", "TRelAniver", false},
        {"Fornecedores2", "TQRFornecedores", false},
        {"GeraodeEtiquetasdePreos1", "TFrmEtiquetaProdutos", true},
        {"ListadePreosdeProdutos1", "TListaProdutos", false},
        {"VendadeProdutos1", "TRelVendaProduto", false},
        {"RelatriodeEstoque1", "TRelEstoque", false},
        {"Listagemdastransferncias1", "TRelTransf", false},
        {"SugestodeCompras1", "TListadeCompras", false},
        {"RelatriodeNotasFiscais1", "TRelEntProdutos", false},
        {"RelatriodeLucratividade1", "TVendaProduto", false},
        {"VendasDirias1", "TFeriaDiaria", false},
        {"ComissodeVendedores1", "TComissao", false},
        {"BoletosEmitidoseRecebidos1", "TRelBoletos", false},
        {"InventrioInicial1", "TFrmInventarioInicial", true},
        {"AnlisedeProdutos1", "TFrmAuxCompras", false},
        {"EnviodeMatriaPrimaparaProduo1", "TTransfCCusto", true},
        {"EmissodeBoletos1", "TCobranca", true},
        {"RetornodeBoletos1", "TRetCnab", true},
        {"DesfazerGeraodeBoletos1", "TDesfazCob", true},
        {"SegundaViadeBoletos1", "TSegundaVia", true},
        {"EnviodeBoletosporEmail1", "TEnviaemail", true},
        {"Despesas1", "TFrmDespesasReceitas", true},
        {"ChequesRecebidos1", "TFrmChequesRecebidos", true},
        {"CancelarVendavista1", "TCancVendaVista", true},
        {"CancelarVendaaPrazo1", "TCancelaVendaPrazo", false},
        {"CancelarRecebimento1", "TCancelaPagamento", false},
        {"CadastrodeNotasFiscais1", "TFrmCadastraNota", true},
        {"CancelamentoExclusodeNotasFiscais1", "TFrmManutencaoNotas", true},
        {"CadastrarAlterarNotasFiscais1", "TFrmCadastraNFE", true},
        {"EnviarExcluirNotasFiscais1", "TFrmEnviaNFE", true},
        {"ConsultarCancelarNotasFiscais1", "TFrmManutencaoNFE", true},
        {"GerararquivodoSINTEGRA1", "TSintegra", true},
        {"AtualizaodePreos1", "TABCFarma", true},
        {"CancelarVendas1", "TExtornaFP", true},
        {"DadosdaEmpresa1", "TDadosEmpresa", true},
        {"ConfiguraesdoSistema1", "TConfigSistema", true},
        {"ConfiguraesFinanceiras1", "TConfigFinanceira", true},
        {"ConfiguraesdeNotasFiscais1", "TFrmConfigNota", true},
        {"ConfiguraesdeBoletos1", "TBanco", false},
        {"ConfiguraesdaNotaFiscalEletrnica1", "TFrmConfigNFE", true},
        {"CartasdeCobranas1", "TConfigCartaCobranca", true},
        {"AlterarSenhaGerente1", "TAlteraSenhaGerente", true},
        {"VerificarAtualizaes1", "TAtualiza", true},
        {"SobreoSistema1", "TFrmAbout", false},
    };
    for (const auto &c : casos) {
        const QString classe = QString::fromLatin1(c.classe);
        // Registered just before its use and counted per class, so an item that opened some other
        // class would leave this counter at 0.
        registra(classe);
        QStringList modais;
        {
            DialogHost::ScopedAnswers respostas(mensagens.answerer(),
                                                [&](QDialog &form) {
                                                    // Called for modal forms alone. It notes the form
                                                    // and rejects it at once, so that the trigger below
                                                    // returns instead of waiting for a user.
                                                    modais << form.objectName();
                                                    form.reject();
                                                });
            QAction *acao = menu->item(QString::fromLatin1(c.item));
            ASSERT_NE(acao, nullptr) << c.item;
            acao->trigger();
        }
        EXPECT_EQ(criados[classe], 1) << c.item;
        // For a modal case the list holds exactly this class; for a modeless one it stays empty,
        // which proves that the form did not go through the modal path.
        EXPECT_EQ(modais, c.modal ? QStringList{classe} : QStringList{}) << c.item;
        QWidget *aberto = nullptr;
        for (QWidget *janela : QApplication::topLevelWidgets()) {
            if (janela->objectName() == classe && janela->isVisible())
                aberto = janela;
        }
        if (c.modal) {
            EXPECT_EQ(aberto, nullptr) << c.item;
        } else {
            ASSERT_NE(aberto, nullptr) << c.item;
            EXPECT_TRUE(aberto->isVisible()) << c.item;
            aberto->close();
        }
        // Removes the closed form before the next case, which should not meet windows of an
        // earlier one.
        test::deletePendingWindows();
    }
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();

    // An item without a form yet says so; the automatic-debit item does nothing.
    RegistroFormularios::retira(QStringLiteral("TSecao"));
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    menu->item(QStringLiteral("ClassesdeProdutos1"))->trigger();
    menu->item(QStringLiteral("CadastramentodeDbitoAutomtico1"))->trigger();
    // A single message for two triggers: the first item reports that it has no form, and the
    // second must add nothing.
    EXPECT_EQ(mensagens.texts(), QStringList{NaoDisponivel});
}

// The product analysis and the labels as a new user finds them from their
// menu items, and the price export and import from the two handlers that
// open them (no menu item).
TEST_F(TF_MenuTest, TheAnalysisLabelsAndPriceTransportOpenTheirWindows)
{
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA) VALUES ('P1', 'DIPIRONA', 3.99)"));
    sessao();
    mostra();
    registraFormulariosEstoque();
    registraFormulariosPrecos();

    // Estoque > Análise de Produtos: modeless; the name typed, ENTER to the
    // button, ENTER.
    menu->item(QStringLiteral("AnlisedeProdutos1"))->trigger();
    auto *analise = qobject_cast<TFrmAuxCompras *>(RegistroFormularios::existente(QStringLiteral("TFrmAuxCompras")));
    ASSERT_NE(analise, nullptr);
    EXPECT_TRUE(analise->isVisible());
    EXPECT_FALSE(analise->isModal());
    // Key focus follows the active window, and the focusWidget() call further down relies on it.
    QApplication::setActiveWindow(analise);
    analise->EditTexto->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(analise->EditTexto, QStringLiteral("dip"));
    QTest::keyClick(analise->EditTexto, Qt::Key_Return);
    // Sent to whichever widget has the focus rather than to the button by name. The ENTER before
    // it must have moved the focus there, or the query would not open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(analise->Q.aberta());
    // The lower-case "dip" has to find DIPIRONA.
    EXPECT_EQ(analise->Q.quantidade(), 1);
    analise->close();

    // Relatórios > Geração de Etiquetas de Preços: modal; the product found
    // by its code and added.
    QStringList abertas;
    {
        // One driver serves three dialogs in turn. The labels form gets extra work before it is
        // closed; the other two are just noted. All of them end with ESC, since the trigger or
        // handler returns only once its dialog has closed.
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
            abertas << form.windowTitle();
            if (auto *etiquetas = qobject_cast<TFrmEtiquetaProdutos *>(&form)) {
                etiquetas->EditPesquisa->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(etiquetas->EditPesquisa, QStringLiteral("P1"));
                // The space bar presses the button. The product is then expected as the single row
                // of the selection.
                QTest::keyClick(etiquetas->BtnLancarProduto, Qt::Key_Space);
                EXPECT_EQ(etiquetas->Selecao->rowCount(), 1);
            }
            QTest::keyClick(test::keyTarget(form), Qt::Key_Escape);
        });
        menu->item(QStringLiteral("GeraodeEtiquetasdePreos1"))->trigger();
        menu->ExportaPrecosClick();
        menu->ImportaPrecosClick();
    }
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("Etiqueta de Produtos"),
                                    QStringLiteral("Exportação de Preços de Produtos"),
                                    QStringLiteral("Importação de Produtos")}));
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    // The areas' own functions registered these names, so they are not in registradas_ and
    // TearDown would leave them for the next test.
    for (const char *classe : {"TFrmAuxCompras", "TFrmEtiquetaProdutos", "TFrmExportaPreco", "TFrmImportaProdutos"})
        RegistroFormularios::retira(QLatin1String(classe));
}

// A bank account set up through Configurações > Configurações de Boletos,
// then a run through Financeiro > Boletos > Emissão de Boletos for a customer
// who bought on credit, previewing the slip.
TEST_F(TF_MenuTest, ABankAccountSetUpThenASlipRunFromTheMenus)
{
    // Fixes today at 1 February 2030, which makes the instalment of 10 January overdue and keeps
    // the run independent of the real date.
    Clock::Fixed relogio(QDate(2030, 2, 1));
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (12, 'MARIA DA SILVA')"));
    db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, VALOR, "
                              "VALORPAGO, VALORRESTANTE) VALUES (12, 1, 'VENDA 1', '2030-01-10', 80, 0, 80)"));
    sessao();
    mostra();
    retaguarda::registraFormulariosCobranca();

    menu->item(QStringLiteral("ConfiguraesdeBoletos1"))->trigger();
    auto *banco = qobject_cast<retaguarda::TBanco *>(RegistroFormularios::existente(QStringLiteral("TBanco")));
    ASSERT_NE(banco, nullptr);
    QApplication::setActiveWindow(banco);
    QTest::mouseClick(banco->BtnNovo, Qt::LeftButton);
    // Each name completes the object name of an edit, so "AGENCIA" is typed into DBEditAGENCIA.
    // The fields are filled by key, as a user would, and not set through the form's data.
    const std::pair<const char *, const char *> campos[] = {
        {"CODIGO", "104"}, {"NOME", "CAIXA"}, {"AGENCIA", "0123"}, {"CONTACORRENTE", "1234-5"},
        {"CODIGOBOLETO", "104"}, {"CEDENTE", "DROGARIA BOA SAUDE"}, {"CODIGOCEDENTE", "098765432-1"}};
    for (const auto &[campo, valor] : campos) {
        auto *edit = banco->findChild<QLineEdit *>(QStringLiteral("DBEdit") + QLatin1String(campo));
        ASSERT_NE(edit, nullptr) << campo;
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromLatin1(valor));
    }
    banco->LayoutCobranca->setFocus();
    // Picks a layout from the list by key. The query after saving makes sure that the account was
    // stored before the slip run depends on it.
    QTest::keyClick(banco->LayoutCobranca, Qt::Key_Down);
    QTest::mouseClick(banco->BtnGrava, Qt::LeftButton);
    ASSERT_EQ(db.query(QStringLiteral("SELECT LAYOUTBANCO FROM BANCOS WHERE CODIGOBOLETO = 104")).size(), 1u);
    banco->close();

    QStringList textos;
    // Called twice, the second time from within the first: clicking BitBtn2 in the billing form
    // opens the preview, which arrives here while the outer call is still running. That is why the
    // preview is tested for first and returns early. An ASSERT in here leaves just the lambda, not
    // the test.
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
        if (auto *previa = qobject_cast<VisualizacaoRelatorio *>(&form)) {
            ASSERT_EQ(previa->paginas().size(), 1u);
            // Copied out because the preview is gone by the time the texts are checked.
            textos = previa->paginas()[0].textos();
            form.reject();
            return;
        }
        auto *cobranca = qobject_cast<retaguarda::TCobranca *>(&form);
        ASSERT_NE(cobranca, nullptr);
        cobranca->IB_LookupCombo1->setFocus();
        QTest::keyClick(cobranca->IB_LookupCombo1, Qt::Key_Down);
        // Dates are typed as digits only, so 01012030 means 01/01/2030. The first two span
        // January, which includes the instalment due on the 10th; the third is 10/02/2030. TAB
        // leaves each field as a user would, before the button is expected to be enabled.
        for (auto [edit, data] : {std::pair{cobranca->MaskEdit1, "01012030"}, std::pair{cobranca->MaskEdit2, "31012030"},
                                  std::pair{cobranca->MaskEdit3, "10022030"}}) {
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromLatin1(data));
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        ASSERT_TRUE(cobranca->BitBtn2->isEnabled());
        QTest::mouseClick(cobranca->BitBtn2, Qt::LeftButton);
    });
    menu->item(QStringLiteral("EmissodeBoletos1"))->trigger();
    EXPECT_TRUE(textos.contains(QStringLiteral("MARIA DA SILVA")));
    EXPECT_TRUE(textos.contains(QStringLiteral("80,00")));
    // One slip for customer 12, matching the single open instalment of 80.
    EXPECT_EQ(db.query(QStringLiteral("SELECT BOLETO FROM COBRANCAS WHERE CODIGO = 12")).size(), 1u);
    // Closing after the run offers to mail the slips.
    EXPECT_EQ(mensagens.texts(), QStringList{retaguarda::TCobranca::PerguntaEmail});
    // Registered by the billing area's own function, so they have to be removed by hand; TearDown
    // does not know them.
    for (const char *classe : {"TBanco", "TCobranca", "TConfigCartaCobranca"})
        RegistroFormularios::retira(QLatin1String(classe));
}

// Each register an area declares is the item of its table in the menu, with
// its caption, and opens the register as declared (modally or not, its
// title) by the class name the declaration gives: one table feeds both the
// menu and the forms that can be opened.
TEST_F(TF_MenuTest, EachDeclaredRegisterIsTheItemThatOpensIt)
{
    sessao();
    mostra();
    // The order of the areas matters: the list of opened classes at the end is compared in this
    // same order.
    const std::span<const CadastroDoMenu> areas[] = {cadastrosCatalogo(), cadastrosCobranca(), cadastrosEntregas(),
                                                     cadastrosFinanceiro()};
    QStringList abertos;
    for (const std::span<const CadastroDoMenu> &tabela : areas) {
        for (const CadastroDoMenu &cadastro : tabela) {
            // Names the current item in any failure below, which the loop would otherwise leave
            // unclear.
            SCOPED_TRACE(cadastro.item);
            // Registers the very declaration that supplies the expected caption, mode and title,
            // so a form opened from different data would show up as a mismatch.
            registraDeclarado(tabela, cadastro.registro.classe);
            QAction *acao = menu->item(QLatin1String(cadastro.item));
            ASSERT_NE(acao, nullptr);
            EXPECT_EQ(acao->text(), cadastro.legenda);
            QStringList modais;
            {
                DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
                    modais << form.windowTitle();
                    form.reject();
                });
                acao->trigger();
            }
            if (cadastro.modo == ModoFormulario::Modal) {
                EXPECT_EQ(modais, QStringList{cadastro.registro.titulo});
            } else {
                EXPECT_TRUE(modais.isEmpty());
                // A modeless register can be found by its class name after the trigger returns,
                // while a modal one has already been rejected by the driver and is judged from the
                // titles noted there.
                QWidget *aberto = RegistroFormularios::existente(cadastro.registro.classe);
                ASSERT_NE(aberto, nullptr);
                EXPECT_TRUE(aberto->isVisible());
                EXPECT_EQ(aberto->windowTitle(), cadastro.registro.titulo);
                aberto->close();
            }
            test::deletePendingWindows();
            abertos << cadastro.registro.classe;
        }
    }
    // Spells the classes out in addition to the loop, so a register dropped from a declaration is
    // noticed. The loop alone would pass with fewer entries.
    EXPECT_EQ(abertos, (QStringList{u"TLaboratorios"_qs, u"TSecao"_qs, u"TConfigCartaCobranca"_qs,
                                    u"TFrmEntregadores"_qs, u"TFrmSetoresEntrega"_qs, u"TFrmContasFinanceiras"_qs,
                                    u"TFrmCartoes"_qs}));
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
}

TEST_F(TF_MenuTest, FormOpenedTwiceComesForwardInsteadOfTwice)
{
    sessao();
    mostra();
    // Uses a dialog class actually named TSecao instead of a plain QDialog, so the form carries
    // the class name in its meta-object as well as in its object name.
    registra<teste::TSecao>(QStringLiteral("TSecao"));
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    QAction *classes = menu->item(QStringLiteral("ClassesdeProdutos1"));
    classes->trigger();
    QPointer<QWidget> primeiro = RegistroFormularios::existente(QStringLiteral("TSecao"));
    ASSERT_NE(primeiro, nullptr);
    primeiro->lower(); // behind the main window
    classes->trigger();
    EXPECT_EQ(criados[u"TSecao"_qs], 1);
    EXPECT_TRUE(primeiro->isVisible());
    // Must be the same object as before. A count of 1 shows that no second form was made, and this
    // shows that the first was not replaced.
    EXPECT_EQ(RegistroFormularios::existente(QStringLiteral("TSecao")), primeiro.data());

    // Asked for modally while it is open modeless: brought forward
    // modeless, neither made again nor shown modally.
    {
        QStringList modais;
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
            modais << form.objectName();
            form.reject();
        });
        // Calls the window's function directly, since the menu item for this class asks for it
        // modeless. The existing form takes precedence over the requested mode: the driver must
        // see nothing.
        TF_Menu::ChamaFormulario(QStringLiteral("TSecao"), ModoFormulario::Modal);
        EXPECT_TRUE(modais.isEmpty());
    }
    EXPECT_EQ(criados[u"TSecao"_qs], 1);
    // True for the form that is open, false for a class that was never opened here.
    EXPECT_TRUE(TF_Menu::EncontraFormulario(QStringLiteral("TSecao")));
    EXPECT_FALSE(TF_Menu::EncontraFormulario(QStringLiteral("TCadAss")));
}

// The fiscal forms open between a load of the Sintegra library from the
// program's folder and its release: each item loads it and frees it again.
TEST_F(TF_MenuTest, FiscalItemsLoadTheSintegraLibraryAroundTheirFormEachTime)
{
    sessao();
    mostra();
    const QString pasta = dm.pastaPrograma();
    // TSintegra comes first and last on purpose: the final round shows that the library can be
    // loaded again after it has been freed.
    const char *const itensFiscais[][2] = {
        {"GerararquivodoSINTEGRA1", "TSintegra"},
        {"ConfiguraesdeNotasFiscais1", "TFrmConfigNota"},
        {"CadastrarAlterarNotasFiscais1", "TFrmCadastraNFE"},
        {"GerararquivodoSINTEGRA1", "TSintegra"},
    };
    registra(QStringLiteral("TSintegra"));
    registra(QStringLiteral("TFrmConfigNota"));
    registra(QStringLiteral("TFrmCadastraNFE"));
    QStringList abertos;
    for (const auto &item : itensFiscais) {
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
            // The form's name is noted only if the library is reported as loaded, is present in
            // the process and answers a call. If one of these fails, the name is missing from the
            // final list.
            if (SintegraCarregada() && test::sintegraNoProcesso(pasta)
                && retaguarda::Verifica_CNPJ(QStringLiteral("11.222.333/0001-81")))
                abertos << form.objectName();
            form.reject();
        });
        menu->item(QString::fromLatin1(item[0]))->trigger();
        // Checked right after the form closes. The program's own record and the process itself
        // must agree that the library is gone, as a record reset without a real release would
        // satisfy the first check alone.
        EXPECT_FALSE(SintegraCarregada()) << item[0];
        EXPECT_FALSE(test::sintegraNoProcesso(pasta)) << item[0];
        test::deletePendingWindows();
    }
    EXPECT_EQ(abertos, (QStringList{u"TSintegra"_qs, u"TFrmConfigNota"_qs, u"TFrmCadastraNFE"_qs, u"TSintegra"_qs}));
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
}

// Without the library in the program's folder: the message, and no form.
TEST_F(TF_MenuTest, WithoutTheSintegraLibraryTheFiscalItemsSaySoAndOpenNothing)
{
    sessao();
    mostra();
    // Removes what SetUp installed. The assertion guards against a test that runs with the library
    // still in place.
    ASSERT_TRUE(QFile::remove(QDir(dm.pastaPrograma()).filePath(SintegraLibraryName)));
    const char *const itensFiscais[][2] = {
        {"GerararquivodoSINTEGRA1", "TSintegra"},
        {"ConfiguraesdeNotasFiscais1", "TFrmConfigNota"},
        {"CadastrodeNotasFiscais1", "TFrmCadastraNota"},
        {"CancelamentoExclusodeNotasFiscais1", "TFrmManutencaoNotas"},
        {"CadastrarAlterarNotasFiscais1", "TFrmCadastraNFE"},
    };
    for (const auto &item : itensFiscais) {
        // The form is registered although it must not open. Without a registration, the count of 0
        // would prove nothing about the library check.
        registra(QString::fromLatin1(item[1]));
        QStringList modais;
        // A new recorder for each item, so that every item must give the message once by itself.
        MessageRecorder avisos;
        DialogHost::ScopedAnswers respostas(avisos.answerer(), [&](QDialog &form) {
            modais << form.objectName();
            form.reject();
        });
        menu->item(QString::fromLatin1(item[0]))->trigger();
        EXPECT_EQ(avisos.texts(), QStringList{u"Falha ao carregar SIntegra32DLL.DLL!!!"_qs}) << item[0];
        EXPECT_TRUE(modais.isEmpty()) << item[0];
        EXPECT_EQ(criados[QString::fromLatin1(item[1])], 0) << item[0];
        EXPECT_FALSE(SintegraCarregada()) << item[0];
    }
}

// The NF-e items without the schemas beside the program: the message, the
// download of "Schemas.PC" into `Schemas`, and the form only once it is
// there.
TEST_F(TF_MenuTest, TheNFeItemsDownloadTheSchemasWhenMissing)
{
    sessao();
    mostra();
    const QDir pasta(dm.pastaPrograma());
    // SetUp created the folder, so it is removed to bring about the missing state. The form is
    // registered as usual and must wait for the download.
    ASSERT_TRUE(QDir(pasta.filePath(QStringLiteral("Schemas"))).removeRecursively());
    registra(QStringLiteral("TFrmEnviaNFE"));
    const QString aviso = QStringLiteral("A T E N Ç Ã O !!! Não foram encontrados alguns arquivos necessários para o "
                                         "funcionamento da Nota Fiscal Eletrônica!!! O sistema fará o DOWNLOAD "
                                         "destes arquivos!!!");
    QStringList modais;
    // Triggers the same item for each of the three situations. Deleting the closed form at the end
    // makes the next successful call create a new one, which the counter shows.
    const auto abreEnvio = [&] {
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
            modais << form.objectName();
            form.reject();
        });
        menu->item(QStringLiteral("EnviarExcluirNotasFiscais1"))->trigger();
        test::deletePendingWindows();
    };
    // No file server answers.
    abreEnvio();
    // The notice comes first, then the failed download, and the form is not created.
    EXPECT_EQ(mensagens.texts(), (QStringList{aviso, QStringLiteral("Falha ao baixar o arquivo Schemas.PC!!!")}));
    EXPECT_TRUE(modais.isEmpty());
    EXPECT_EQ(criados[QStringLiteral("TFrmEnviaNFE")], 0);

    // The maker's file server holds the package.
    const QString kelmo = pasta.filePath(QStringLiteral("kelmo"));
    QDir().mkpath(kelmo);
    test::ServidorFtp servidor(kelmo);
    ASSERT_GT(servidor.porta, 0);
    // Points the program at the local test server. The port is known only once that server is
    // listening, so these settings are written after it has started.
    IniFile ini(pasta.filePath(QStringLiteral("dolvero.ini")));
    ini.writeString(ServidoresAtualizacao::Secao, QStringLiteral("ServidorArquivos"), QStringLiteral("127.0.0.1"));
    ini.writeString(ServidoresAtualizacao::Secao, QStringLiteral("PortaArquivos"), QString::number(servidor.porta));
    ini.writeString(ServidoresAtualizacao::Secao, QStringLiteral("UsuarioArquivos"), QStringLiteral("abc"));
    ini.writeString(ServidoresAtualizacao::Secao, QStringLiteral("SenhaArquivos"), QStringLiteral("senha"));
    const QByteArray xsd = "<xs:schema/>";
    // Builds the package by hand: the file name follows its own length, 13 for "nfe_v4.00.xsd",
    // and the zlib stream follows the unpacked size, 12 bytes here. Changing the name means
    // changing the 13 as well, while the size is taken from the data.
    test::writeBytes(kelmo + QStringLiteral("/Schemas.PC"),
                     test::int32(1) + test::int32(13) + "nfe_v4.00.xsd" + test::int32(qint32(xsd.size())) +
                         test::zlibDe(xsd));
    // The recorder keeps the messages of earlier rounds, so it is emptied before each new
    // expectation.
    mensagens.asked.clear();
    abreEnvio();
    EXPECT_EQ(mensagens.texts(), QStringList{aviso});
    // The unpacked file must match the source byte for byte, which covers the transfer and the
    // decompression together.
    EXPECT_EQ(test::readBytes(pasta.filePath(QStringLiteral("Schemas/nfe_v4.00.xsd"))), xsd);
    EXPECT_EQ(modais, QStringList{QStringLiteral("TFrmEnviaNFE")});

    // Once there, nothing is asked.
    mensagens.asked.clear();
    abreEnvio();
    EXPECT_TRUE(mensagens.asked.empty());
    // Two forms over three attempts: the failed download made none, the next two made one each.
    EXPECT_EQ(criados[QStringLiteral("TFrmEnviaNFE")], 2);
}

// A right denies only on 'N'; each takes away its own items.
TEST_F(TF_MenuTest, RightsDisableTheirItemsOnlyOnN)
{
    // Items are tested in this order and collected in it, so the expected lists below must follow
    // it too. For ADMINISTRADOR, Configura therefore precedes Funcionrios1. The last group catches
    // a right that disables more than its own items.
    const QStringList todos = {
        u"Cadastro1"_qs, u"Configura"_qs, u"Funcionrios1"_qs, u"Relatrios1"_qs, u"Despesas1"_qs,
        u"ChequesRecebidos1"_qs, u"FechamentodoCaixa1"_qs, u"Estoque3"_qs, u"CadastrodeNotasFiscais1"_qs,
        u"GerararquivodoSINTEGRA1"_qs, u"CancelarVendavista1"_qs, u"CancelarVendaaPrazo1"_qs,
        u"CancelarRecebimento1"_qs, u"CancelamentoExclusodeNotasFiscais1"_qs, u"CancelarVendas1"_qs,
        // never disabled by a right
        u"MenuCaixa"_qs, u"Fiscal1"_qs, u"Integraes1"_qs, u"Ajuda1"_qs, u"EmissodeBoletos1"_qs,
        u"Corrigirinconsistnciadealquotas1"_qs, u"Calculadora1"_qs};
    // A null valor stores NULL in the column, which must leave the items enabled just as 'Y' does.
    const struct {
        const char *coluna;
        const char *valor;
        QStringList desligados;
    } casos[] = {
        {"CADASTRO", "N", {u"Cadastro1"_qs}},
        {"CADASTRO", nullptr, {}},
        {"CADASTRO", "Y", {}},
        {"ADMINISTRADOR", "N", {u"Configura"_qs, u"Funcionrios1"_qs}},
        {"RELATORIOS", "N", {u"Relatrios1"_qs}},
        {"RELATORIOS", nullptr, {}},
        {"FINANCEIROS", "N", {u"Despesas1"_qs, u"ChequesRecebidos1"_qs, u"FechamentodoCaixa1"_qs}},
        {"ESTOQUE", "N", {u"Estoque3"_qs}},
        {"FISCAL", "N", {u"CadastrodeNotasFiscais1"_qs, u"GerararquivodoSINTEGRA1"_qs}},
        {"CANCELAMENTOS", "N",
         {u"CancelarVendavista1"_qs, u"CancelarVendaaPrazo1"_qs, u"CancelarRecebimento1"_qs,
          u"CancelamentoExclusodeNotasFiscais1"_qs, u"CancelarVendas1"_qs}},
    };
    // Raised before each use, so the ten cases work with employees 701 to 710 and never insert the
    // same code twice.
    int codigo = 700;
    for (const auto &c : casos) {
        // A fresh window and employee for each case.
        sessao(++codigo, c.coluna, c.valor);
        // mostra() overwrites the pointer, so the previous window has to be deleted here or it
        // would stay open beside the new one.
        delete menu.data();
        mostra();
        QStringList desligados;
        for (const QString &nome : todos) {
            QAction *acao = menu->item(nome);
            ASSERT_NE(acao, nullptr) << nome.toStdString();
            if (!acao->isEnabled())
                desligados << nome;
        }
        EXPECT_EQ(desligados, c.desligados) << c.coluna << "=" << (c.valor ? c.valor : "NULL");
    }
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(TF_MenuTest, BlankCompanyClosesTheProgramWhenTheFormDoesNotFillIt)
{
    // Three ways for a required field to count as blank: spaces only, a street number of "0", and
    // NULL.
    const struct {
        const char *nome;
        const char *coluna;
        fb::Value valor;
    } casos[] = {
        {"razao social", "RAZAOSOCIAL", QStringLiteral("  ")},
        {"numero zero", "NUMERO", QStringLiteral("0")},
        {"contato nulo", "CONTATO", fb::Value()},
    };
    sessao();
    for (const auto &c : casos) {
        // Restores the complete data first, so that each case lacks a single field and a blank
        // from the previous case cannot cause the result.
        test::completaDadosDaEmpresa(db);
        db.execute(QStringLiteral("UPDATE PADRAO SET %1 = ?").arg(QLatin1String(c.coluna)), {c.valor});
        mensagens.asked.clear();
        delete menu.data();
        // No company form in this program yet.
        mostra();
        // The order tells the course of events: the request to fill in the data, the missing form,
        // and the final notice once the data is found still blank.
        EXPECT_EQ(mensagens.texts(), (QStringList{PreenchaEmpresa, NaoDisponivel, Inconsistencia})) << c.nome;
        EXPECT_FALSE(menu->isVisible()) << c.nome;
        EXPECT_FALSE(dm.Conectado()) << c.nome;
        // The window disconnected the data module when it closed, and the next case needs the
        // connection again.
        dm.Conecta();
    }
}

TEST_F(TF_MenuTest, CompanyFormThatFillsTheDataKeepsTheProgramOpen)
{
    sessao();
    db.execute(QStringLiteral("UPDATE PADRAO SET NUMERO = '0'"));
    registra(QStringLiteral("TDadosEmpresa"));
    QStringList modais;
    mostra([&](QDialog &form) {
        modais << form.objectName();
        // Fills in the missing number while the form is open. The window must read the data again
        // afterwards, as its first reading still had '0'.
        db.execute(QStringLiteral("UPDATE PADRAO SET NUMERO = '120'"));
        form.accept();
    });
    EXPECT_EQ(modais, QStringList{u"TDadosEmpresa"_qs});
    EXPECT_EQ(mensagens.texts(), QStringList{PreenchaEmpresa});
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(dm.Conectado());
}

TEST_F(TF_MenuTest, TillClosingCalculatorAliquotsAndExit)
{
    sessao();
    mostra();
    QStringList modais;
    // Stays empty if the till closing never opens, so the comparison below fails in that case
    // instead of passing on a default false.
    std::optional<bool> flag;
    {
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
            // No form is registered in this test; the class names are read from the forms
            // themselves.
            modais << RegistroFormularios::nomeDaClasse(*form.metaObject());
            if (auto *fechamento = qobject_cast<TFechaCaixa *>(&form))
                flag = fechamento->flag;
            form.reject();
        });
        menu->FechamentodoCaixa1->trigger();
        menu->Calculadora1->trigger();
        menu->Corrigirinconsistnciadealquotas1->trigger();
    }
    EXPECT_EQ(modais, (QStringList{u"TFechaCaixa"_qs, u"TCalculadora"_qs}));
    EXPECT_EQ(flag, std::optional<bool>(false)); // every operator's sessions
    // The correction opens no form, so it appears here as a message and not in the list of modal
    // forms.
    EXPECT_EQ(mensagens.texts(), QStringList{u"Alíquotas corrigidas com sucesso!!!"_qs});

    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    menu->Sair1->trigger();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(dm.Conectado());
}

// "Sair" and the window's close box close the open registers first, each
// asking about its pending edit: Sim saves and the program ends, Não drops
// the edit and it ends, Cancelar or a refused save keep the program open
// with the edit in place.
TEST_F(TF_MenuTest, EndingAsksEachOpenRegisterAboutItsPendingEdit)
{
    // Real registers are needed here, because the questions come from their pending edits, which a
    // plain dialog does not have.
    registraDeclarado(cadastrosCatalogo(), u"TLaboratorios");
    registraDoModulo<TSubSecao>();
    const QString SelecioneClasse = QStringLiteral("Você deve selecionar uma classe!!!");
    struct Caso
    {
        const char *nome;
        const char *item;     // the register opened from the menu
        bool fechaPelaJanela; // the close box instead of "Sair"
        ModalResult resposta;
        QStringList mensagens;
        bool termina;
        const char *gravado; // the laboratory stored afterwards
    };
    // The last case uses the sub-class register: "Sim" tries to save, the missing class makes the
    // save fail, and the program must stay open exactly as after "Cancelar".
    const Caso casos[] = {
        {"Sim grava e termina", "LaboratriosFabricantes1", false, ModalResult::Yes, {SalvarAlteracoes}, true,
         "LAB NOVO"},
        {"Não descarta e termina", "LaboratriosFabricantes1", true, ModalResult::No, {SalvarAlteracoes}, true, ""},
        {"Cancelar fica", "LaboratriosFabricantes1", false, ModalResult::Cancel, {SalvarAlteracoes}, false, ""},
        {"gravação recusada fica", "SubClassesdeProdutos1", false, ModalResult::Yes,
         {SalvarAlteracoes, SelecioneClasse}, false, ""},
    };
    // Whatever a failure leaves pending is dropped, so that closing the
    // windows afterwards asks nothing.
    struct Descarta
    {
        // As a local object it is destroyed when the test returns, also after a failed ASSERT, and
        // thus before TearDown closes the windows.
        ~Descarta()
        {
            for (QWidget *janela : QApplication::topLevelWidgets())
                if (auto *cadastro = qobject_cast<FormularioCadastro *>(janela))
                    cadastro->consulta().cancela();
        }
    } descarta;
    sessao();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The case before ended the program and with it the connection, whichever way it got
        // there.
        if (!dm.Conectado())
            db.connect(dm);
        // Empties the table so that a name found at the end was saved by the current case.
        db.execute(QStringLiteral("DELETE FROM LABORATORIOS"));
        delete menu.data();
        mostra();
        {
            DialogHost::ScopedAnswers respostas(mensagens.answerer());
            menu->item(QString::fromLatin1(c.item))->trigger();
        }
        auto *cadastro = qobject_cast<FormularioCadastro *>(
            RegistroFormularios::existente(QString::fromLatin1(std::strcmp(c.item, "SubClassesdeProdutos1") == 0
                                                                   ? "TSubSecao"
                                                                   : "TLaboratorios")));
        ASSERT_NE(cadastro, nullptr);
        // The register may be destroyed when the program ends. From here on it is reached through
        // this pointer, because the plain one would then dangle.
        QPointer<FormularioCadastro> aberto(cadastro);
        cadastro->Novo();
        QTest::keyClicks(cadastro->findChild<QLineEdit *>(QStringLiteral("DBEditNOME")), QStringLiteral("LAB NOVO"));
        ASSERT_TRUE(cadastro->consulta().editando());

        // Replaces the recorder, which drops earlier messages and sets this case's answer to the
        // question.
        mensagens = MessageRecorder({c.resposta});
        {
            DialogHost::ScopedAnswers respostas(mensagens.answerer());
            if (c.fechaPelaJanela)
                menu->close();
            else
                menu->Sair1->trigger();
        }
        // In the refused case two messages are expected in order: the question first, then the
        // reason why the save failed.
        EXPECT_EQ(mensagens.texts(), c.mensagens);
        EXPECT_EQ(menu->isVisible(), !c.termina);
        EXPECT_EQ(dm.Conectado(), !c.termina);
        // Covers both outcomes: a register that is destroyed or hidden counts as closed, and one
        // that is still visible means that the ending was called off.
        EXPECT_EQ(!aberto.isNull() && aberto->isVisible(), !c.termina);
        const std::vector<fb::Row> laboratorios = db.query(QStringLiteral("SELECT NOME FROM LABORATORIOS"));
        EXPECT_EQ(laboratorios.empty() ? QString() : laboratorios.front().string(QStringLiteral("NOME")),
                  QString::fromLatin1(c.gravado));
        if (!c.termina) {
            EXPECT_TRUE(aberto->consulta().editando()); // the edit is still there
            // Não at the next "Sair" drops it and the program ends.
            mensagens = MessageRecorder({ModalResult::No});
            // Inside the branch, so these answers are removed again before the next case installs
            // its own.
            DialogHost::ScopedAnswers respostas(mensagens.answerer());
            menu->Sair1->trigger();
            EXPECT_FALSE(menu->isVisible());
            EXPECT_FALSE(dm.Conectado());
        }
        test::deletePendingWindows();
    }
}

} // namespace

#include "TF_MenuTest.moc"

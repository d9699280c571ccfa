/*
 * Builds the main window: its painted background, its menus, and the handlers behind them. Most
 * items only carry a form's class name, which ChamaFormulario looks up when the item is clicked;
 * items that need the Sintegra library or the NF-e files pass through a check or a load first. The
 * first time the window is shown, FormShow disables the items the employee has no right to and
 * then demands the company's data. Closing runs the other way: the open forms close first, and
 * only then is the database disconnected. All of it works on the one data module received by
 * reference, which must outlive the window.
 */
#include "backoffice/principal/TF_Menu.h"

#include "backoffice/catalogo/FormulariosCatalogo.h"
#include "backoffice/cobranca/FormulariosCobranca.h"
#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/entregas/FormulariosEntregas.h"
#include "backoffice/financeiro/FormulariosFinanceiro.h"
#include "backoffice/nfe/TfrmStatusNFE.h"
#include "backoffice/nfe/ValidacaoNFe.h"
#include "backoffice/principal/CorrigeAliquotas.h"
#include "backoffice/principal/TCalculadora.h"
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "common/fechamento/TFechaCaixa.h"
#include "common/inicio/DadosEmpresa.h"
#include "common/texto/BackOfficeText.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Shutdown.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

namespace dolvero::retaguarda {

// Set at the end of the constructor and cleared by the destructor, so it is null whenever no main
// window exists; test it before use.
TF_Menu *F_Menu = nullptr;

const QString TF_Menu::Titulo = QStringLiteral("BREVATINA - Sistema de Gerenciamento de Drogarias");

namespace {

// The client area: a picture stretched over the whole window.
class FundoMenu : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Everything is measured from the current size, so each resize lays the texts out again.
    void paintEvent(QPaintEvent *) override
    {
        QPainter pintor(this);
        pintor.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fundo(0, 0, width(), height());
        fundo.setColorAt(0, QColor(0, 48, 96));
        fundo.setColorAt(1, QColor(0, 120, 136));
        pintor.fillRect(rect(), fundo);

        QFont titulo = font();
        titulo.setBold(true);
        // A ninth of the height, but never under 24 pixels: a height of 900 gives 100, while 180
        // would give 20 and is raised to 24.
        titulo.setPixelSize(std::max(24, height() / 9));
        pintor.setFont(titulo);
        pintor.setPen(QColor(255, 255, 255, 60));
        // Cutting an eighth off the bottom moves the centre up by half of that: at a height of
        // 900, 112 pixels are cut and the title rises 56.
        const QRect area = rect().adjusted(0, 0, 0, -height() / 8);
        pintor.drawText(area, Qt::AlignCenter, QStringLiteral("BREVATINA"));

        QFont subtitulo = font();
        subtitulo.setPixelSize(std::max(12, height() / 36));
        pintor.setFont(subtitulo);
        pintor.setPen(QColor(255, 255, 255, 110));
        // The same trick from the other side: at a height of 900 the top comes down 150 pixels,
        // which puts the subtitle 75 below the centre, under the title.
        pintor.drawText(rect().adjusted(0, height() / 6, 0, 0), Qt::AlignCenter,
                        QStringLiteral("Sistema de Gerenciamento de Drogarias"));
    }
};

// Runs the waiting events so that the window redraws during a long handler. Clicks and a close
// waiting in the queue run here too, so the caller can't count on the window being as it was
// before the call.
void processaMensagens()
{
    QCoreApplication::processEvents();
}

} // namespace

TF_Menu::TF_Menu(TDatacliente &dm, QWidget *parent)
    : QMainWindow(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("F_Menu"));
    setWindowTitle(Titulo);
    setCentralWidget(new FundoMenu(this));
    montaMenu();
    // Only sets the state and shows nothing; the window comes up maximized when the login shows
    // it.
    setWindowState(Qt::WindowMaximized);
    F_Menu = this;
}

TF_Menu::~TF_Menu()
{
    // Clears the pointer only if it still means this window, so that the end of an old window
    // doesn't wipe out a newer one.
    if (F_Menu == this)
        F_Menu = nullptr;
}

// Builds the menus from left to right through small helpers, so the order of the calls is the
// order on the screen. The object names serve item(), and the members assigned on the way are the
// ones the rights table in aplicaDireitos relies on: an item named there must be made here first,
// or its pointer is not set.
void TF_Menu::montaMenu()
{
    QMenuBar *MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    const auto menu = [this](QWidget *pai, const char *nome, const QString &legenda) {
        auto *m = new QMenu(legenda, this);
        m->setObjectName(QLatin1String(nome));
        // The menu's action carries the same name as the menu, so that item(), which searches
        // actions, finds whole menus as well as single items.
        m->menuAction()->setObjectName(QLatin1String(nome));
        // The bar and a menu both have addMenu but share no base that declares it, hence the two
        // branches. Anything that is not a QMenuBar is taken to be a QMenu without a check, so pai
        // must be one of the two.
        if (auto *barra = qobject_cast<QMenuBar *>(pai))
            barra->addMenu(m);
        else
            static_cast<QMenu *>(pai)->addMenu(m);
        return m;
    };
    // An item with a handler of its own.
    const auto acao = [this](QMenu *m, const char *nome, const QString &legenda, void (TF_Menu::*tratador)()) {
        auto *a = new QAction(legenda, this);
        a->setObjectName(QLatin1String(nome));
        m->addAction(a);
        // A null handler leaves the item unconnected; the helpers below pass null and connect the
        // item themselves, so that it doesn't act twice on one click.
        if (tratador)
            connect(a, &QAction::triggered, this, safeSlot(this, [this, tratador] { (this->*tratador)(); }));
        return a;
    };
    // An item that opens one form.
    const auto abre = [this, acao](QMenu *m, const char *nome, const QString &legenda, const QString &classe,
                                   ModoFormulario modo) {
        QAction *a = acao(m, nome, legenda, nullptr);
        // The class name and the mode are copied into the slot, which runs long after this
        // function has returned. No form is made until the click.
        connect(a, &QAction::triggered, this, safeSlot(this, [classe, modo] { ChamaFormulario(classe, modo); }));
        return a;
    };
    // The registers an area declares, each an item that opens it, in the
    // area's order.
    const auto abreCadastros = [abre](QMenu *m, std::span<const CadastroDoMenu> cadastros) {
        // Caption, object name and mode come from the area's own list, so a register added there
        // appears in the menu with no change here.
        for (const CadastroDoMenu &cadastro : cadastros)
            abre(m, cadastro.item, cadastro.legenda, cadastro.registro.classe, cadastro.modo);
    };
    const auto abreSintegra = [this, acao](QMenu *m, const char *nome, const QString &legenda,
                                           const char *classe) {
        QAction *a = acao(m, nome, legenda, nullptr);
        const QString formulario = QLatin1String(classe);
        // Goes through the member function, not straight to ChamaFormulario, because the library
        // has to be loaded from the program's folder, which dm_ knows.
        connect(a, &QAction::triggered, this,
                safeSlot(this, [this, formulario] { ChamaFormularioSintegra(formulario, ModoFormulario::Modal); }));
        return a;
    };
    constexpr ModoFormulario Modal = ModoFormulario::Modal;
    constexpr ModoFormulario NaoModal = ModoFormulario::Mostra;

    Cadastro1 = menu(MainMenu1, "Cadastro1", QStringLiteral("&Cadastro"));
    abre(Cadastro1, "Clientes1", QStringLiteral("&Clientes"), "TCadAss", NaoModal);
    // Kept in a member because it falls under ADMINISTRADOR as well: without that right it is
    // disabled even when the rest of Cadastro stays open.
    Funcionrios1 = abre(Cadastro1, "Funcionrios1", QStringLiteral("F&uncionários"), "TFuncionarios", Modal);
    QMenu *Convnios1 = menu(Cadastro1, "Convnios1", QStringLiteral("Convênios"));
    abre(Convnios1, "EmpresasConveniadas1", QStringLiteral("Empresas Conveniadas"), "TConvenios", NaoModal);
    abre(Convnios1, "GeraodeRemessa1", QStringLiteral("Geração de Remessa"), "TGeraRemessaConvenio", Modal);
    abre(Convnios1, "ConsultaQuitaoCancelamentodeRemessa1",
         QStringLiteral("Consulta/Quitação/Cancelamento de Remessa"), "TFrmConsultaRemessa", Modal);
    Cadastro1->addSeparator();
    abre(Cadastro1, "Produtos1", QStringLiteral("&Produtos"), "TCadProduto", Modal);
    abre(Cadastro1, "Fornecedores1", QStringLiteral("&Fornecedores"), "TFornecedor", Modal);
    // The catalogue's registers come in as a block at this point, between Fornecedores and
    // Sub-Classes de Produtos.
    abreCadastros(Cadastro1, cadastrosCatalogo());
    abre(Cadastro1, "SubClassesdeProdutos1", QStringLiteral("Sub-Classes de Produtos"), "TSubSecao", NaoModal);
    abre(Cadastro1, "ClassedePreos1", QStringLiteral("Classe de Preços"), "TFrmClassePrecos", NaoModal);
    abre(Cadastro1, "MatriaPrima1", QStringLiteral("Matéria-Prima"), "TMateriaPrima", NaoModal);
    Cadastro1->addSeparator();
    QMenu *Entregas1 = menu(Cadastro1, "Entregas1", QStringLiteral("Entregas"));
    abreCadastros(Entregas1, cadastrosEntregas());
    abre(Entregas1, "ConsultaBaixadeEntregas1", QStringLiteral("Consulta/Baixa de Entregas"), "TFrmEntregas", Modal);
    abre(Entregas1, "ListadeEntregas1", QStringLiteral("Lista de Entregas"), "TFrmListaEntregas", Modal);
    Cadastro1->addSeparator();
    abreCadastros(Cadastro1, cadastrosFinanceiro());
    abre(Cadastro1, "LanamentosContbeis1", QStringLiteral("Lançamentos Contábeis"), "TLancamentosFinanceiros",
         NaoModal);
    abre(Cadastro1, "FormasdePagamento1", QStringLiteral("Formas de Pagamento"), "TFormasPag", NaoModal);
    Cadastro1->addSeparator();
    Sair1 = acao(Cadastro1, "Sair1", QStringLiteral("Sai&r"), &TF_Menu::Sair1Click);
    Sair1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    Relatrios1 = menu(MainMenu1, "Relatrios1", QStringLiteral("&Relatórios"));
    abre(Relatrios1, "ListadeClientes1", QStringLiteral("Lista de Clientes"), "TQRRelatClientes", NaoModal);
    abre(Relatrios1, "DbitodeClientes1", QStringLiteral("Débito de Clientes"), "TDebClientes", NaoModal);
    abre(Relatrios1, "Aniversariantes1", QStringLiteral("Aniversariantes"), "TRelAniver", NaoModal);
    // Ends in 2 because Fornecedores1 is taken by the Cadastro menu. The names must be unique in
    // the whole window, since item() returns the first match.
    abre(Relatrios1, "Fornecedores2", QStringLiteral("Fo&rnecedores"), "TQRFornecedores", NaoModal);
    Relatrios1->addSeparator();
    abre(Relatrios1, "GeraodeEtiquetasdePreos1", QStringLiteral("Geração de Etiquetas de Preços"),
         "TFrmEtiquetaProdutos", Modal);
    abre(Relatrios1, "ListadePreosdeProdutos1", QStringLiteral("Lista de Preços de Produtos"), "TListaProdutos",
         NaoModal);
    abre(Relatrios1, "VendadeProdutos1", QStringLiteral("Venda de Produtos"), "TRelVendaProduto", NaoModal);
    abre(Relatrios1, "RelatriodeEstoque1", QStringLiteral("Relatório de Estoque"), "TRelEstoque", NaoModal);
    abre(Relatrios1, "Listagemdastransferncias1", QStringLiteral("Listagem das transferências"), "TRelTransf",
         NaoModal);
    abre(Relatrios1, "SugestodeCompras1", QStringLiteral("Sugestão de Compras"), "TListadeCompras", NaoModal);
    abre(Relatrios1, "RelatriodeNotasFiscais1", QStringLiteral("Relatório de Notas Fiscais"), "TRelEntProdutos",
         NaoModal);
    Relatrios1->addSeparator();
    abre(Relatrios1, "RelatriodeLucratividade1", QStringLiteral("Relatório de Lucratividade"), "TVendaProduto",
         NaoModal);
    abre(Relatrios1, "VendasDirias1", QStringLiteral("Vendas Diárias"), "TFeriaDiaria", NaoModal);
    abre(Relatrios1, "ComissodeVendedores1", QStringLiteral("Comissão de Vendedores"), "TComissao", NaoModal);
    abre(Relatrios1, "BoletosEmitidoseRecebidos1", QStringLiteral("Boletos Emitidos e Recebidos"), "TRelBoletos",
         NaoModal);

    Estoque3 = menu(MainMenu1, "Estoque3", QStringLiteral("Estoque"));
    abre(Estoque3, "InventrioInicial1", QStringLiteral("Inventário Inicial"), "TFrmInventarioInicial", Modal);
    abre(Estoque3, "AnlisedeProdutos1", QStringLiteral("Análise de Produtos"), "TFrmAuxCompras", NaoModal);
    abre(Estoque3, "EnviodeMatriaPrimaparaProduo1", QStringLiteral("Envio de Matéria Prima para Produção"),
         "TTransfCCusto", Modal);

    MenuCaixa = menu(MainMenu1, "MenuCaixa", QStringLiteral("Financeiro"));
    QMenu *Boletos1 = menu(MenuCaixa, "Boletos1", QStringLiteral("Boletos"));
    abre(Boletos1, "EmissodeBoletos1", QStringLiteral("Emissão de Boletos"), "TCobranca", Modal);
    abre(Boletos1, "RetornodeBoletos1", QStringLiteral("Retorno de Boletos"), "TRetCnab", Modal);
    acao(Boletos1, "CadastramentodeDbitoAutomtico1", QStringLiteral("Cadastramento de Débito Automático"), nullptr);
    abre(Boletos1, "DesfazerGeraodeBoletos1", QStringLiteral("Desfazer Geração de Boletos"), "TDesfazCob", Modal);
    abre(Boletos1, "SegundaViadeBoletos1", QStringLiteral("Segunda Via de Boletos"), "TSegundaVia", Modal);
    abre(Boletos1, "EnviodeBoletosporEmail1", QStringLiteral("Envio de Boletos por Email"), "TEnviaemail", Modal);
    MenuCaixa->addSeparator();
    // This item, ChequesRecebidos1 and FechamentodoCaixa1 are kept one by one because FINANCEIROS
    // disables just these three, not the whole menu with its Boletos and cancellations.
    Despesas1 = abre(MenuCaixa, "Despesas1", QStringLiteral("Receitas e Despesas"), "TFrmDespesasReceitas", Modal);
    ChequesRecebidos1 =
        abre(MenuCaixa, "ChequesRecebidos1", QStringLiteral("Cheques Recebidos"), "TFrmChequesRecebidos", Modal);
    MenuCaixa->addSeparator();
    CancelarVendavista1 =
        abre(MenuCaixa, "CancelarVendavista1", QStringLiteral("Cancelar Venda à vista"), "TCancVendaVista", Modal);
    CancelarVendaaPrazo1 = abre(MenuCaixa, "CancelarVendaaPrazo1", QStringLiteral("Cancelar Venda a Prazo"),
                                "TCancelaVendaPrazo", NaoModal);
    CancelarRecebimento1 = abre(MenuCaixa, "CancelarRecebimento1", QStringLiteral("Cancelar Recebimento"),
                                "TCancelaPagamento", NaoModal);
    MenuCaixa->addSeparator();
    FechamentodoCaixa1 = acao(MenuCaixa, "FechamentodoCaixa1", QStringLiteral("Apuração de Caixa"),
                              &TF_Menu::FechamentodoCaixa1Click);

    Fiscal1 = menu(MainMenu1, "Fiscal1", QStringLiteral("Fiscal"));
    QMenu *NotaFiscalComum1 = menu(Fiscal1, "NotaFiscalComum1", QStringLiteral("Nota Fiscal Comum"));
    // Kept for the FISCAL right, which reaches this item and GerararquivodoSINTEGRA1 only; the
    // NF-e items are not bound to it.
    CadastrodeNotasFiscais1 = abreSintegra(NotaFiscalComum1, "CadastrodeNotasFiscais1",
                                           QStringLiteral("Cadastro de Notas Fiscais"), "TFrmCadastraNota");
    CancelamentoExclusodeNotasFiscais1 =
        abreSintegra(NotaFiscalComum1, "CancelamentoExclusodeNotasFiscais1",
                     QStringLiteral("Manutenção de Notas Fiscais"), "TFrmManutencaoNotas");
    QMenu *NotaFiscalEletrnica1 = menu(Fiscal1, "NotaFiscalEletrnica1", QStringLiteral("Nota Fiscal Eletrônica"));
    // The NF-e items check the NF-e files first.
    const auto abreNFe = [this, acao](QMenu *m, const char *nome, const QString &legenda, const char *classe,
                                      bool sintegra) {
        QAction *a = acao(m, nome, legenda, nullptr);
        const QString formulario = QLatin1String(classe);
        connect(a, &QAction::triggered, this, safeSlot(this, [this, formulario, sintegra] {
                    // Checked at each click, not when the menu is built, so files downloaded or
                    // removed meanwhile count. When they can't be had, the item ends here and no
                    // form opens.
                    if (!VerificaArquivosNFe())
                        return;
                    // True only for TFrmCadastraNFE, which needs the Sintegra library loaded
                    // around it; the other two NF-e forms open without it.
                    if (sintegra)
                        ChamaFormularioSintegra(formulario, ModoFormulario::Modal);
                    else
                        ChamaFormulario(formulario, ModoFormulario::Modal);
                }));
        return a;
    };
    abreNFe(NotaFiscalEletrnica1, "CadastrarAlterarNotasFiscais1", QStringLiteral("Cadastrar/Alterar Notas Fiscais"),
            "TFrmCadastraNFE", true);
    abreNFe(NotaFiscalEletrnica1, "EnviarExcluirNotasFiscais1", QStringLiteral("Enviar/Excluir Notas Fiscais"),
            "TFrmEnviaNFE", false);
    abreNFe(NotaFiscalEletrnica1, "ConsultarCancelarNotasFiscais1", QStringLiteral("Consultar/Cancelar Notas Fiscais"),
            "TFrmManutencaoNFE", false);
    Fiscal1->addSeparator();
    Corrigirinconsistnciadealquotas1 =
        acao(Fiscal1, "Corrigirinconsistnciadealquotas1", QStringLiteral("Corrigir inconsistência de alíquotas"),
             &TF_Menu::Corrigirinconsistnciadealquotas1Click);
    GerararquivodoSINTEGRA1 =
        abreSintegra(Fiscal1, "GerararquivodoSINTEGRA1", QStringLiteral("Geração do SINTEGRA"), "TSintegra");

    Integraes1 = menu(MainMenu1, "Integraes1", QStringLiteral("Integrações"));
    QMenu *ABCFARMA1 = menu(Integraes1, "ABCFARMA1", QStringLiteral("ABCFARMA"));
    abre(ABCFARMA1, "AtualizaodePreos1", QStringLiteral("Atualização de Preços"), "TABCFarma", Modal);
    QMenu *FarmciaPopular1 = menu(Integraes1, "FarmciaPopular1", QStringLiteral("Farmácia Popular"));
    // Sits under Integrações but answers to the CANCELAMENTOS right, together with the
    // cancellations of the Financeiro and Fiscal menus.
    CancelarVendas1 = abre(FarmciaPopular1, "CancelarVendas1", QStringLiteral("Cancelar Vendas"), "TExtornaFP", Modal);

    Configura = menu(MainMenu1, "Configura", QStringLiteral("Con&figurações"));
    abre(Configura, "DadosdaEmpresa1", QStringLiteral("Dados da Empresa"), "TDadosEmpresa", Modal);
    abre(Configura, "ConfiguraesdoSistema1", QStringLiteral("Configurações do Sistema"), "TConfigSistema", Modal);
    abre(Configura, "ConfiguraesFinanceiras1", QStringLiteral("Configurações Financeiras"), "TConfigFinanceira",
         Modal);
    abreSintegra(Configura, "ConfiguraesdeNotasFiscais1", QStringLiteral("Configurações de Notas Fiscais"),
                 "TFrmConfigNota");
    abre(Configura, "ConfiguraesdeBoletos1", QStringLiteral("Configurações de Boletos"), "TBanco", NaoModal);
    abre(Configura, "ConfiguraesdaNotaFiscalEletrnica1", QStringLiteral("Configurações da Nota Fiscal Eletrônica"),
         "TFrmConfigNFE", Modal);
    abreCadastros(Configura, cadastrosCobranca());
    Configura->addSeparator();
    abre(Configura, "AlterarSenhaGerente1", QStringLiteral("Alterar Senha-Gerente"), "TAlteraSenhaGerente", Modal);

    Ajuda1 = menu(MainMenu1, "Ajuda1", QStringLiteral("&Ajuda"));
    Calculadora1 = acao(Ajuda1, "Calculadora1", QStringLiteral("Calculadora"), &TF_Menu::Calculadora1Click);
    abre(Ajuda1, "VerificarAtualizaes1", QStringLiteral("Verificar Atualizações"), "TAtualiza", Modal);
    Ajuda1->addSeparator();
    abre(Ajuda1, "SobreoSistema1", QStringLiteral("&Sobre o Sistema"), "TFrmAbout", NaoModal);
}

QAction *TF_Menu::item(const QString &nome) const
{
    // Searches all levels below the window, so items of submenus are found too. An unknown name
    // gives null, which the caller has to test.
    return findChild<QAction *>(nome);
}

// Hides the free function of the same name inside this class, so the call below has to be
// qualified with dolvero:: or it would call itself.
ModalResult TF_Menu::ChamaFormulario(const QString &classe, ModoFormulario modo,
                                     const std::function<void(QWidget &)> &prepara)
{
    // Owned by the application, as every form the main window opens.
    return dolvero::ChamaFormulario(classe, modo, nullptr, prepara, FormularioAberto::NaoModal);
}

bool TF_Menu::EncontraFormulario(const QString &classe)
{
    return RegistroFormularios::existente(classe) != nullptr;
}

Money TF_Menu::TruncaValor(Money valor)
{
    return text::backoffice::TruncaValor(valor);
}

QString TF_Menu::MascaraCNPJCPF(const QString &texto)
{
    return text::backoffice::MascaraCNPJCPF(texto);
}

// Meant for modal forms, as both callers here pass: the call then returns only after the form has
// closed. A form merely shown would still be open when the library is freed.
void TF_Menu::ChamaFormularioSintegra(const QString &classe, ModoFormulario modo)
{
    // The Sintegra library is loaded around each form that uses it and freed
    // when the form returns, also when it ends with an error.
    if (!CarregaDllSintegra(dm_.pastaPrograma())) {
        showError(QStringLiteral("Falha ao carregar SIntegra32DLL.DLL!!!"));
        return;
    }
    // Declared only after the load succeeded, so a failed load is not followed by a release. The
    // destructor runs on a normal return and on an exception alike.
    struct Liberacao
    {
        ~Liberacao() { LiberaDllSintegra(); }
    } liberacao;
    ChamaFormulario(classe, modo);
}

// Looks for a single schema file and takes its presence for the whole set. When it is missing, the
// user is told, Schemas.PC is fetched into the program's folder, and the outcome of that download
// becomes the answer. True lets the caller open its form.
bool TF_Menu::VerificaArquivosNFe()
{
    if (QFileInfo::exists(QDir(ValidacaoNFe::pastaDoPrograma(dm_.pastaPrograma())).filePath(ValidacaoNFe::EsquemaNFe)))
        return true;
    showNotice(QStringLiteral("A T E N Ç Ã O !!! Não foram encontrados alguns arquivos necessários para o "
                              "funcionamento da Nota Fiscal Eletrônica!!! O sistema fará o DOWNLOAD destes arquivos!!!"));
    TfrmStatusNFE::mostra(QStringLiteral("Aguarde... Conectando com Servidor de Arquivos!!!"));
    const bool baixado =
        dm_.BaixarArquivoFTP(QDir(dm_.pastaPrograma()).filePath(QStringLiteral("Schemas.PC")), true, true);
    // Hidden before the result is looked at, so that it goes away on success and on failure and
    // doesn't stand beside the error message.
    TfrmStatusNFE::esconde();
    if (!baixado) {
        showError(QStringLiteral("Falha ao baixar o arquivo Schemas.PC!!!"));
        return false;
    }
    return true;
}

// Qt sends a show event each time the window appears, for instance when it is restored after being
// minimized, while the rights and the company check are meant for the first time only.
void TF_Menu::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (formShowFeito_)
        return;
    // Set before the timer is queued, so that a second show event arriving before FormShow runs
    // doesn't queue it again.
    formShowFeito_ = true;
    // After the window is on the screen, so that the forms it opens show over it.
    QTimer::singleShot(0, this, [this] { guardHandler(this, [this] { FormShow(); }); });
}

void TF_Menu::FormShow()
{
    processaMensagens();
    // The rights come from the row on which TBFuncionarios stands, so the login must leave it on
    // the employee who entered.
    if (const fb::Row *funcionario = dm_.TBFuncionarios.linhaAtual())
        aplicaDireitos(*funcionario);
    // Comes after the rights, so the menu is already restricted while the company form is open.
    // The result is not needed, because on failure the function closes the window itself.
    verificaDadosEmpresa();
    processaMensagens();
}

// Only disables, never enables: it counts on the freshly built menu, where all items start
// enabled. Running it again for another employee would add that one's restrictions to those
// already in force.
void TF_Menu::aplicaDireitos(const fb::Row &funcionario)
{
    // Denies only when the column exists and holds exactly "N"; any other text leaves the items as
    // they are. The column is looked for first, ignoring case, so that text() is not asked for one
    // the row doesn't have.
    const auto nega = [&](const char *coluna) {
        const QString nome = QLatin1String(coluna);
        bool existe = false;
        for (const QString &n : funcionario.names())
            existe = existe || n.compare(nome, Qt::CaseInsensitive) == 0;
        return existe && funcionario.text(nome) == QStringLiteral("N");
    };
    // Ties each column of the employee's row to what it governs. Disabling a menu's action shuts
    // the whole menu; single items are listed where a right covers only part of one. With
    // FINANCEIROS at "N", for example, three items go grey while Boletos stays usable.
    const struct {
        const char *coluna;
        std::vector<QAction *> itens;
    } direitos[] = {
        {"CADASTRO", {Cadastro1->menuAction()}},
        {"ADMINISTRADOR", {Configura->menuAction(), Funcionrios1}},
        {"RELATORIOS", {Relatrios1->menuAction()}},
        {"FINANCEIROS", {Despesas1, ChequesRecebidos1, FechamentodoCaixa1}},
        {"ESTOQUE", {Estoque3->menuAction()}},
        {"FISCAL", {CadastrodeNotasFiscais1, GerararquivodoSINTEGRA1}},
        {"CANCELAMENTOS",
         {CancelarVendavista1, CancelarVendaaPrazo1, CancelarRecebimento1, CancelamentoExclusodeNotasFiscais1,
          CancelarVendas1}},
    };
    // An item may be reached by more than one right, and a single refusal is enough, since no
    // later pass enables it again.
    for (const auto &direito : direitos) {
        if (nega(direito.coluna)) {
            for (QAction *a : direito.itens)
                a->setEnabled(false);
        }
        // Lets the window show the change before the next right is worked out.
        processaMensagens();
    }
}

// Gives the user one chance to complete the data: if a required field is blank, the company form
// opens modally and the check is made once more. If something is still blank, the window closes
// and the result is false.
bool TF_Menu::verificaDadosEmpresa()
{
    // Returns a fresh pointer at each call and none is kept, because reading the table again may
    // replace the row an older pointer referred to.
    const auto padrao = [this]() -> const fb::Row * {
        // Read again: the company-data form may have changed it.
        dm_.TBPadrao.atualiza();
        return dm_.TBPadrao.linhaAtual();
    };
    if (dadosObrigatoriosEmBranco(padrao())) {
        showNotice(QStringLiteral("Você deve preencher os dados da empresa antes de trabalhar com o sistema!!!"));
        ChamaFormulario(QStringLiteral("TDadosEmpresa"), ModoFormulario::Modal);
    }
    if (!dadosObrigatoriosEmBranco(padrao()))
        return true;
    showError(QStringLiteral("Inconsistência no sistema!!! Dados de preenchimento obrigatório estão em branco!!! "
                             "O sistema será fechado!!!"));
    // Passes through closeEvent like any other close, so the open forms are closed and the
    // database is disconnected on this path too.
    close();
    return false;
}

// The forms must close before FormClose, since a pending edit that the user chooses to save still
// needs the connection.
void TF_Menu::closeEvent(QCloseEvent *event)
{
    // Ending on SIGTERM or SIGINT asks nothing (the open forms end cancelled).
    if (!Shutdown::requested()) {
        // Starts false, so that an error stopping fechaFormularios halfway counts as a refusal and
        // the window stays open.
        bool fechou = false;
        guardHandler(this, [&] { fechou = fechaFormularios(); });
        if (!fechou) {
            // An ignored event keeps the window open, and the return comes before FormClose, so
            // the user goes on working with the connection intact.
            event->ignore();
            return;
        }
    }
    guardHandler(this, [this] { FormClose(); });
    QMainWindow::closeEvent(event);
}

bool TF_Menu::fechaFormularios()
{
    // The list is taken before anything is closed, because closing changes the set of top-level
    // windows. Closing one dialog may also destroy another in the list; its QPointer then reads
    // null and the loop below passes over it.
    QList<QPointer<QDialog>> abertos;
    for (QWidget *janela : QApplication::topLevelWidgets()) {
        // Only visible dialogs count. The main window is a QMainWindow, so it is not in the list
        // and doesn't try to close itself here.
        if (auto *formulario = qobject_cast<QDialog *>(janela); formulario && formulario->isVisible())
            abertos << formulario;
    }
    for (const QPointer<QDialog> &formulario : abertos) {
        // Closed as its close box closes it: a register with a pending edit
        // asks whether to save it and stays open on Cancelar or when the
        // save is refused.
        if (formulario && formulario->isVisible() && !formulario->close())
            return false;
    }
    // Reached only when none refused. After a refusal the loop has already stopped: dialogs closed
    // before it stay closed, and those after it are untouched.
    return true;
}

void TF_Menu::FormClose()
{
    dm_.Desconecta();
}

void TF_Menu::Sair1Click()
{
    // Takes the same path as the window's close box, so a form with a pending edit can still keep
    // the program open.
    close();
}

void TF_Menu::FechamentodoCaixa1Click()
{
    // Made here rather than through ChamaFormulario, for every operator's
    // sessions, not only the session user's.
    TFechaCaixa fechamento(dm_.IBDolvero, dm_.usuarioSessao(), dm_.pastaPrograma(), this);
    // Has to be set before exec, which returns only when the dialog has closed. The dialog lives
    // on the stack and is gone when the handler ends.
    fechamento.flag = false;
    DialogHost::exec(fechamento);
}

void TF_Menu::Corrigirinconsistnciadealquotas1Click()
{
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // Qt stacks override cursors, so each one set needs its own restore. The destructor sees to it
    // on both ways out, after success and after an error.
    struct Cursor
    {
        ~Cursor() { QGuiApplication::restoreOverrideCursor(); }
    } cursor;
    try {
        // Returns normally only when both tables were changed, so the success message below can't
        // follow a failure. After an error neither has changed, and the item can simply be chosen
        // again.
        CorrigeAliquotas(dm_.IBDolvero);
    } catch (const std::exception &erro) {
        showError(QStringLiteral("Falha ao corrigir as alíquotas!!!\n") + exceptionText(erro));
        return;
    }
    showInformation(QStringLiteral("Alíquotas corrigidas com sucesso!!!"));
}

void TF_Menu::Calculadora1Click()
{
    // Made anew each time, so the calculator opens cleared and the last result is not kept between
    // openings.
    TCalculadora calculadora(this);
    DialogHost::exec(calculadora);
}

// Has no guard of its own, like the other click handlers: montaMenu wraps those it connects in
// safeSlot, and an error raised here goes on to whoever called.
void TF_Menu::ExportaPrecosClick()
{
    ChamaFormulario(QStringLiteral("TFrmExportaPreco"), ModoFormulario::Modal);
}

void TF_Menu::ImportaPrecosClick()
{
    ChamaFormulario(QStringLiteral("TFrmImportaProdutos"), ModoFormulario::Modal);
}

} // namespace dolvero::retaguarda

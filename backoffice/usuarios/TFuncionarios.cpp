/*
 * Employee register built on FormularioCadastro: the constructor declares the search grid and the
 * pages of bound fields, then adds the rights, the photo and the password button. They all work on
 * the one dataset returned by consulta(), so check boxes, password dialogs and photo follow its
 * current row. Saving passes through antesDeGravar, which holds it back until a password exists.
 * Showing the form reads the folder from which photo paths are built, and closing it looks for the
 * session user's row.
 */
#include "backoffice/usuarios/TFuncionarios.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/servicos/FotosClientes.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/dialogos/NomeFoto.h"
#include "backoffice/dialogos/QuadroFoto.h"
#include "backoffice/dialogos/TCapFoto.h"
#include "backoffice/usuarios/TAlteraSenha.h"
#include "backoffice/usuarios/TCadSenha.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace dolvero::retaguarda {

// The order matters: montaPermissoes pairs these columns by index with its captions, as PDV at 5
// with "Ponto de Venda", so a column added or moved here needs the same change in titulos.
const QStringList &TFuncionarios::colunasDireitos()
{
    static const QStringList colunas{QStringLiteral("ADMINISTRADOR"), QStringLiteral("CADASTRO"),
                                     QStringLiteral("FINANCEIROS"),   QStringLiteral("RELATORIOS"),
                                     QStringLiteral("FISCAL"),        QStringLiteral("PDV"),
                                     QStringLiteral("ESTOQUE"),       QStringLiteral("CANCELAMENTOS")};
    return colunas;
}

TFuncionarios::TFuncionarios(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBFuncionarios, parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("Funcionarios"));
    setWindowTitle(QStringLiteral("Cadastro de Funcionários"));
    mensagemExclusao = QStringLiteral("Deseja excluir este registro ?");
    BtnSair->setText(QStringLiteral("&Sair"));

    montaPesquisa(u"Digite o código ou nome do funcionário",
                  {{u"CODIGO", u"Código", 70}, {u"NOME", u"Nome", 320}, {u"FUNCAO", u"Função"}});
    // Receives the edit of SENHAFARMACIAPOPULAR, so that it can be masked below. The login
    // password, SENHA, has no edit on these pages and changes only through the dialogs.
    QLineEdit *senha = nullptr;
    pagina(u"Dados Pessoais")
        .texto(u"NOME", u"Nome", &DBEditNome).obrigatorio(u"Digite o nome do funcionário!!!")
        .texto(u"ENDERECO", u"Endereço")
        .texto(u"BAIRRO", u"Bairro")
        .texto(u"CIDADE", u"Cidade")
        .texto(u"ESTADO", u"Estado")
        .texto(u"CEP", u"CEP")
        .texto(u"NASCIMENTO", u"Nascimento")
        .texto(u"TELEFONE", u"Telefone")
        .texto(u"CELULAR", u"Celular")
        .texto(u"EMAIL", u"E-mail")
        .texto(u"CPF", u"CPF")
        .texto(u"RG", u"RG")
        .texto(u"SENHAFARMACIAPOPULAR", u"Senha Farm.Popular", &senha);
    senha->setEchoMode(QLineEdit::Password);
    pagina(u"Especificações para o Cargo")
        .texto(u"FUNCAO", u"Função")
        .texto(u"ADMISSAO", u"Admissão")
        .texto(u"DEMISSAO", u"Demissão")
        .texto(u"COMISSAO", u"Comissão(%)")
        .texto(u"HORAENTRADA", u"Hora de Entrada")
        .texto(u"INTERVALOENTRADA", u"Início Intervalo")
        .texto(u"INTERVALOSAIDA", u"Final Intervalo")
        .texto(u"HORASAIDA", u"Hora de Saída")
        .texto(u"CARTEIRA", u"Cart.de Trabalho")
        .texto(u"SERIE", u"Série");
    montaPermissoes();
    montaFoto();

    BtnAlteraSenha = new QPushButton(QStringLiteral("Alterar Senha"));
    BtnAlteraSenha->setObjectName(QStringLiteral("BtnAlteraSenha"));
    adicionaBotao(BtnAlteraSenha);
    connect(BtnAlteraSenha, &QPushButton::clicked, this, safeSlot(this, [this] { AlteraSenha(); }));

    // The session user, whose row must still exist when the form closes.
    if (dm.usuarioSessao())
        usuarioAtual_ = dm.usuarioSessao()->codigo;
    else if (dm.TBFuncionarios.linhaAtual())
        usuarioAtual_ = dm.TBFuncionarios.linhaAtual()->integer(QStringLiteral("CODIGO")).value_or(0);
    PageControl1->setCurrentIndex(0);
    resize(720, 720);
}

void TFuncionarios::montaPermissoes()
{
    PaginaCadastro &p = pagina(u"Permissões no Sistema").texto(u"EXPIRACAO", u"Data da Expiração", &DBEditExpiracao);

    static const char *const titulos[] = {"Administrador", "Cadastros",      "Financeiros", "Relatórios",
                                          "Fiscal",        "Ponto de Venda", "Estoque",     "Cancelamentos"};
    auto *quadro = new QWidget;
    auto *grade = new QGridLayout(quadro);
    grade->setContentsMargins(0, 0, 0, 0);
    const QStringList &colunas = colunasDireitos();
    for (int i = 0; i < colunas.size(); ++i) {
        QCheckBox *caixa = campoMarca(quadro, QString::fromUtf8(titulos[i]), colunas[i]);
        // Fills four rows before starting the second column: i = 5 gives row 1, column 1, beside i
        // = 1.
        grade->addWidget(caixa, i % 4, i / 4);
        CheckDireitos.push_back(caixa);
    }
    p.controle({}, quadro);

    BtnMarcaTodos = new QPushButton(QStringLiteral("Marca Todos"));
    BtnMarcaTodos->setObjectName(QStringLiteral("BtnMarcaTodos"));
    BtnDesmarcaTodos = new QPushButton(QStringLiteral("Desmarca Todos"));
    BtnDesmarcaTodos->setObjectName(QStringLiteral("BtnDesmarcaTodos"));
    auto *marcas = new QWidget;
    auto *linha = new QHBoxLayout(marcas);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(BtnMarcaTodos);
    linha->addWidget(BtnDesmarcaTodos);
    linha->addStretch();
    p.controle({}, marcas);
    connect(BtnMarcaTodos, &QPushButton::clicked, this, safeSlot(this, [this] { MarcaTodos(true); }));
    connect(BtnDesmarcaTodos, &QPushButton::clicked, this, safeSlot(this, [this] { MarcaTodos(false); }));
}

void TFuncionarios::montaFoto()
{
    // Tab 0 is "Dados Pessoais", the first page the constructor makes; a page declared ahead of it
    // would receive the photo instead.
    QWidget *p = PageControl1->widget(0);
    const QuadroFoto foto = quadroFoto(QStringLiteral("ImageFoto"), QStringLiteral("BtnBuscaFoto"),
                                       QStringLiteral("Busca a Foto"), QStringLiteral("BtnExcluiFoto"),
                                       QStringLiteral("Exclui a Foto"));
    ImageFoto = foto.imagem;
    BtnBuscaFoto = foto.busca;
    BtnExcluiFoto = foto.exclui;
    poeNaPagina(p, QStringLiteral("Foto"), foto.quadro);
    connect(BtnBuscaFoto, &QPushButton::clicked, this, safeSlot(this, [this] { BuscaFoto(); }));
    connect(BtnExcluiFoto, &QPushButton::clicked, this, safeSlot(this, [this] { ExcluiFoto(); }));
    // The photo follows the current employee, so that its buttons always
    // act on the photo shown.
    connect(&consulta(), &Consulta::posicaoMudou, this, [this] {
        // Moves while the form is hidden need no loading, since showEvent reads the folder and
        // loads the photo itself.
        if (isVisible())
            CarregaFoto(false);
    });
}

QString TFuncionarios::pastaFotos() const
{
    return pastaFotos_;
}

// Joins the folder and CODIGO into the path that arquivoFoto searches from. It is empty when the
// dataset is closed, has no current row or code, or the folder is blank, and callers take that as
// no photo being possible.
QString TFuncionarios::baseFotoAtual() const
{
    const QString pasta = pastaFotos();
    const fb::Row *linha = consulta().aberta() ? consulta().linhaAtual() : nullptr;
    const std::optional<std::int64_t> codigo = linha ? linha->integer(QStringLiteral("CODIGO")) : std::nullopt;
    // Without a photo folder there is nowhere to keep a photo.
    return codigo && !pasta.trimmed().isEmpty() ? baseFotoFuncionario(pasta, *codigo) : QString();
}

// Sets picture and buttons together: with a photo file only deletion is enabled, without one only
// the search, and with an empty base neither.
void TFuncionarios::CarregaFoto(bool avisaSemPlaceholder)
{
    const QString base = baseFotoAtual();
    if (const std::optional<QString> arquivo = base.isEmpty() ? std::nullopt : arquivoFoto(base)) {
        mostraFotoFuncionario(QImage(*arquivo));
        return;
    }
    BtnBuscaFoto->setEnabled(!base.isEmpty());
    BtnExcluiFoto->setEnabled(false);
    // Cleared first, so that the previous employee's photo does not stay when the placeholder is
    // missing too.
    ImageFoto->clear();
    if (base.isEmpty())
        return;
    const QString nada = pastaFotos() + QStringLiteral("/nada.bmp");
    if (QFileInfo::exists(nada))
        ImageFoto->setPixmap(QPixmap::fromImage(QImage(nada)));
    else if (avisaSemPlaceholder)
        showNotice(QStringLiteral("Arquivo Nada.Bmp não existe"));
}

// Shows the image without writing a file. With the search disabled here, an existing photo has to
// be deleted before another can be captured.
void TFuncionarios::mostraFotoFuncionario(const QImage &foto)
{
    ImageFoto->setPixmap(QPixmap::fromImage(foto));
    BtnBuscaFoto->setEnabled(false);
    BtnExcluiFoto->setEnabled(true);
}

void TFuncionarios::BuscaFoto()
{
    if (baseFotoAtual().isEmpty())
        return;
    ModoCapFoto = ModoFoto::Funcionario;
    auto *captura = new TCapFoto(dm_, this);
    DialogHost::exec(*captura);
}

void TFuncionarios::ExcluiFoto()
{
    const QString base = baseFotoAtual();
    if (base.isEmpty())
        return;
    if (DialogHost::message(MessageRequest{MessageKind::Question, messageCaption(),
                                           QStringLiteral("Confirma a exclusão da fotografia ?"),
                                           {ModalResult::Yes, ModalResult::No}}) == ModalResult::No)
        return;
    if (const std::optional<QString> arquivo = arquivoFoto(base); arquivo && !QFile::remove(*arquivo))
        showNotice(QStringLiteral("Não foi possível excluir o arquivo %1!!!").arg(*arquivo));
    // Looks at the disk again whether or not the removal worked, so after a failure the photo
    // stays on screen with its delete button.
    CarregaFoto(false);
}

void TFuncionarios::showEvent(QShowEvent *event)
{
    FormularioCadastro::showEvent(event);
    dm_.TBPadrao.abre();
    pastaFotos_ = fb::toText(dm_.TBPadrao.campo(QStringLiteral("DIRETORIOFOTOS"))).value_or(QString());
    // Passes true, unlike the calls after a move or a deletion, so a missing placeholder is not
    // reported at each row.
    CarregaFoto(true);
}

// Changes fields only and posts nothing: the row is left in edit, and an edit already in progress
// is continued with its other changes.
void TFuncionarios::MarcaTodos(bool marca)
{
    Consulta &funcionarios = consulta();
    if (!funcionarios.editando())
        funcionarios.edita();
    for (const QString &coluna : colunasDireitos())
        funcionarios.setCampo(coluna, marca ? QStringLiteral("Y") : QStringLiteral("N"));
}

// Writes an explicit "N" to each right, so a new employee starts without any of them.
void TFuncionarios::aoInserir()
{
    for (const QString &coluna : colunasDireitos())
        consulta().setCampo(coluna, QStringLiteral("N"));
}

bool TFuncionarios::antesDeGravar()
{
    const fb::Value &senha = consulta().campo(QStringLiteral("SENHA"));
    // Stored text made only of spaces counts as missing, in line with senhaConfere, which trims
    // the stored value too.
    if (!fb::isNull(senha) && !fb::displayText(senha).trimmed().isEmpty())
        return true;
    // No row is saved without a password: closing the dialog keeps the row
    // in edit, unsaved.
    TCadSenha cadastro(consulta(), this);
    return DialogHost::exec(cadastro) == ModalResult::Ok;
}

void TFuncionarios::AlteraSenha()
{
    Consulta &funcionarios = consulta();
    if (!funcionarios.aberta() || funcionarios.vazia()) {
        showNotice(QStringLiteral("Nenhum funcionário foi selecionado!!!"));
        return;
    }
    // The change is saved at once: the row's other pending changes are
    // settled first.
    if (!resolvePendencia())
        return;
    // With the pending edit settled, gravaSenha begins its own and can cancel it on failure
    // without losing anything typed in the register.
    TAlteraSenha alteracao(funcionarios, this);
    DialogHost::exec(alteracao);
}

void TFuncionarios::aoFechar()
{
    // The session user's row as it is now (the module's own follows what
    // was saved here).
    Consulta &funcionarios = consulta();
    // Reset before reopening, so that a name left from a search does not narrow the rows in which
    // the session user is looked for.
    funcionarios.parametro(QStringLiteral("NOME"), QString());
    funcionarios.abre();
    // The code is 0 when the constructor found neither a session user nor a current row, and then
    // nothing is checked. With 7 kept and no CODIGO 7 in the reopened rows, the main window is
    // closed.
    if (usuarioAtual_ != 0 && !funcionarios.localiza(QStringLiteral("CODIGO"), usuarioAtual_)) {
        showNotice(QStringLiteral("O usuário atual foi apagado por isso o sistema será fechado..."));
        fechaJanelaPrincipal();
    }
}

// Prefers the registered TF_Menu and falls back on the parent's top-level window; with neither,
// nothing closes. The queued call runs from the event loop after the current handler returns, and
// Qt drops it if that window is destroyed first.
void TFuncionarios::fechaJanelaPrincipal()
{
    QWidget *principal = RegistroFormularios::existente(QStringLiteral("TF_Menu"));
    if (!principal && parentWidget())
        principal = parentWidget()->window();
    // Once this form has closed: the main window may own it.
    if (principal)
        QMetaObject::invokeMethod(principal, [principal] { principal->close(); }, Qt::QueuedConnection);
}

} // namespace dolvero::retaguarda

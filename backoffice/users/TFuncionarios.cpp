/*
 * Builds the employee form over the data module's employee query: a search, three pages of fields,
 * and buttons to change the password and to mark or clear all rights. Fields, check boxes and bulk
 * changes all work on the current row of that one query. A new row starts with no rights, and
 * saving needs a name and a password. The constructor notes which user is at work, and aoFechar
 * uses that to close the main window if the user's row has been deleted meanwhile.
 */
#include "backoffice/users/TFuncionarios.h"

#include "backoffice/data/TDatacliente.h"
#include "backoffice/users/TAlteraSenha.h"
#include "backoffice/users/TCadSenha.h"
#include "common/ui/ChamaFormulario.h"
#include "common/ui/DialogHost.h"
#include "common/ui/HandlerGuard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace dolvero::retaguarda {

namespace {

// The format of the four date fields, each given with a length of 10, the length of this pattern.
const QString Data = QStringLiteral("DD/MM/YYYY");

} // namespace

// The order counts: montaPermissoes pairs these columns with its titles by index. The same list
// drives aoInserir and MarcaTodos, so a right added here is also cleared on new rows and covered
// by both buttons.
const QStringList &TFuncionarios::colunasDireitos()
{
    static const QStringList colunas{QStringLiteral("ADMINISTRADOR"), QStringLiteral("CADASTRO"),
                                     QStringLiteral("FINANCEIROS"),   QStringLiteral("RELATORIOS"),
                                     QStringLiteral("FISCAL"),        QStringLiteral("PDV"),
                                     QStringLiteral("ESTOQUE"),       QStringLiteral("CANCELAMENTOS")};
    return colunas;
}

TFuncionarios::TFuncionarios(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm.TBFuncionarios, parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("Funcionarios"));
    setWindowTitle(QStringLiteral("Cadastro de Funcionários"));
    mensagemExclusao = QStringLiteral("Deseja excluir este registro ?");

    montaPesquisa(QStringLiteral("Digite o código ou nome do funcionário"), QStringLiteral("NOME"),
                  {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 70},
                   {QStringLiteral("NOME"), QStringLiteral("Nome"), {}, 320},
                   {QStringLiteral("FUNCAO"), QStringLiteral("Função")}});
    montaDadosPessoais();
    montaCargo();
    montaPermissoes();

    BtnAlteraSenha = new QPushButton(QStringLiteral("Alterar Senha"));
    BtnAlteraSenha->setObjectName(QStringLiteral("BtnAlteraSenha"));
    adicionaBotao(BtnAlteraSenha);
    connect(BtnAlteraSenha, &QPushButton::clicked, this, safeSlot(this, [this] { AlteraSenha(); }));

    // The session user, whose row must still exist when the form closes.
    if (dm.usuarioSessao())
        usuarioAtual_ = dm.usuarioSessao()->codigo;
    else if (dm.TBFuncionarios.linhaAtual())
        usuarioAtual_ = dm.TBFuncionarios.linhaAtual()->integer(QStringLiteral("CODIGO")).value_or(0);

    // The search runs on the same query whose current row may just have supplied the user, so it
    // is set up only after the code is noted.
    dm.ConfiguraPesquisa(dm.TBFuncionarios);
    abrePesquisa();
    PageControl1->setCurrentIndex(0);
    resize(720, 620);
}

// Each call ties a label to a column of the employee row. The name edit is kept because
// primeiroCampo and valida need it.
void TFuncionarios::montaDadosPessoais()
{
    QWidget *p = pagina(QStringLiteral("Dados Pessoais"));
    DBEditNome = campoTexto(p, QStringLiteral("Nome"), QStringLiteral("NOME"), 60);
    campoTexto(p, QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 70);
    campoTexto(p, QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 40);
    campoTexto(p, QStringLiteral("Cidade"), QStringLiteral("CIDADE"), 60);
    campoTexto(p, QStringLiteral("Estado"), QStringLiteral("ESTADO"), 2);
    campoTexto(p, QStringLiteral("CEP"), QStringLiteral("CEP"), 10);
    campoTexto(p, QStringLiteral("Nascimento"), QStringLiteral("NASCIMENTO"), 10, Data);
    campoTexto(p, QStringLiteral("Telefone"), QStringLiteral("TELEFONE"), 20);
    campoTexto(p, QStringLiteral("Celular"), QStringLiteral("CELULAR"), 20);
    campoTexto(p, QStringLiteral("E-mail"), QStringLiteral("EMAIL"), 100);
    campoTexto(p, QStringLiteral("CPF"), QStringLiteral("CPF"), 18);
    campoTexto(p, QStringLiteral("RG"), QStringLiteral("RG"), 20);
    // A password stored as an ordinary column of the row, so only its display is masked; it is
    // separate from SENHA, which the login dialogs handle.
    campoTexto(p, QStringLiteral("Senha Farm.Popular"), QStringLiteral("SENHAFARMACIAPOPULAR"), 60)
        ->setEchoMode(QLineEdit::Password);
}

void TFuncionarios::montaCargo()
{
    QWidget *p = pagina(QStringLiteral("Especificações para o Cargo"));
    campoTexto(p, QStringLiteral("Função"), QStringLiteral("FUNCAO"), 40);
    campoTexto(p, QStringLiteral("Admissão"), QStringLiteral("ADMISSAO"), 10, Data);
    campoTexto(p, QStringLiteral("Demissão"), QStringLiteral("DEMISSAO"), 10, Data);
    // No length is given for the commission, unlike the other fields of this page.
    campoTexto(p, QStringLiteral("Comissão(%)"), QStringLiteral("COMISSAO"));
    campoTexto(p, QStringLiteral("Hora de Entrada"), QStringLiteral("HORAENTRADA"), 8);
    campoTexto(p, QStringLiteral("Início Intervalo"), QStringLiteral("INTERVALOENTRADA"), 8);
    campoTexto(p, QStringLiteral("Final Intervalo"), QStringLiteral("INTERVALOSAIDA"), 8);
    campoTexto(p, QStringLiteral("Hora de Saída"), QStringLiteral("HORASAIDA"), 8);
    campoTexto(p, QStringLiteral("Cart.de Trabalho"), QStringLiteral("CARTEIRA"), 20);
    campoTexto(p, QStringLiteral("Série"), QStringLiteral("SERIE"), 10);
}

void TFuncionarios::montaPermissoes()
{
    QWidget *p = pagina(QStringLiteral("Permissões no Sistema"));
    DBEditExpiracao = campoTexto(p, QStringLiteral("Data da Expiração"), QStringLiteral("EXPIRACAO"), 10, Data);

    // One title for each entry of colunasDireitos, in the same order; a column added there without
    // a title here would read past the end of this array.
    static const char *const titulos[] = {"Administrador", "Cadastros",      "Financeiros", "Relatórios",
                                          "Fiscal",        "Ponto de Venda", "Estoque",     "Cancelamentos"};
    auto *quadro = new QWidget;
    auto *grade = new QGridLayout(quadro);
    grade->setContentsMargins(0, 0, 0, 0);
    const QStringList &colunas = colunasDireitos();
    for (int i = 0; i < colunas.size(); ++i) {
        auto *caixa = new QCheckBox(QString::fromUtf8(titulos[i]), quadro);
        caixa->setObjectName(QStringLiteral("DBCheckBox") + colunas[i]);
        liga(colunas[i], *caixa);
        // Fills downwards, four to a column: index 5, "Ponto de Venda", lands in row 1 of column
        // 1.
        grade->addWidget(caixa, i % 4, i / 4);
        CheckDireitos.push_back(caixa);
    }
    poeNaPagina(p, {}, quadro);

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
    poeNaPagina(p, {}, marcas);
    connect(BtnMarcaTodos, &QPushButton::clicked, this, safeSlot(this, [this] { MarcaTodos(true); }));
    connect(BtnDesmarcaTodos, &QPushButton::clicked, this, safeSlot(this, [this] { MarcaTodos(false); }));
}

// Writes to the row and not to the check boxes, so the change belongs to the row's pending edit
// and is saved or dropped with its other fields.
void TFuncionarios::MarcaTodos(bool marca)
{
    Consulta &funcionarios = consulta();
    // A row already being edited or inserted is left in that state, keeping what was typed so far.
    if (!funcionarios.editando())
        funcionarios.edita();
    for (const QString &coluna : colunasDireitos())
        funcionarios.setCampo(coluna, marca ? QStringLiteral("Y") : QStringLiteral("N"));
}

QWidget *TFuncionarios::primeiroCampo()
{
    return DBEditNome;
}

// Every right gets an explicit "N", so a new employee has none until someone marks it, and no
// right column starts out null.
void TFuncionarios::aoInserir()
{
    for (const QString &coluna : colunasDireitos())
        consulta().setCampo(coluna, QStringLiteral("N"));
}

// A name made only of spaces counts as missing.
void TFuncionarios::valida()
{
    // Without a name the employee could never be chosen at the login.
    if (DBEditNome->text().trimmed().isEmpty())
        recusa(DBEditNome, QStringLiteral("Digite o nome do funcionário!!!"));
}

bool TFuncionarios::antesDeGravar()
{
    // Null is tested before the text is read. A stored password of blanks only is treated as none,
    // and the dialog is asked for just as with null.
    const fb::Value &senha = consulta().campo(QStringLiteral("SENHA"));
    if (!fb::isNull(senha) && !fb::displayText(senha).trimmed().isEmpty())
        return true;
    // No row is saved without a password: closing the dialog keeps the row
    // in edit, unsaved.
    TCadSenha cadastro(consulta(), this);
    // Only Ok lets the save go on; any other way out of the dialog stops it.
    return DialogHost::exec(cadastro) == ModalResult::Ok;
}

// The password dialog works on the current row, so a closed or empty query is turned away first.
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
    TAlteraSenha alteracao(funcionarios, this);
    DialogHost::exec(alteracao);
}

// Checks, as the form closes, that the user noted by the constructor still has a row.
void TFuncionarios::aoFechar()
{
    Consulta &funcionarios = consulta();
    // The last search may have left out the user's row, so its NOME parameter is reset and the
    // query opened again before the lookup; otherwise a filtered list could look like a deleted
    // user.
    funcionarios.parametro(QStringLiteral("NOME"), QString());
    funcionarios.abre();
    // A code of 0 means that no user was known when the form opened, and then nothing is checked.
    if (usuarioAtual_ != 0 && !funcionarios.localiza(QStringLiteral("CODIGO"), usuarioAtual_)) {
        showNotice(QStringLiteral("O usuário atual foi apagado por isso o sistema será fechado..."));
        fechaJanelaPrincipal();
    }
}

// Looks for the registered main window first and falls back to the top-level window of this form's
// parent; with neither, nothing is closed.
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

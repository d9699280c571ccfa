/*
 * Builds the bank registration window and handles what its e-mail page needs beyond the base form.
 * The window works on two independent datasets: the bank row, edited through the pages that
 * FormularioCadastro builds, and the e-mail settings in email_, with their own fields, buttons and
 * closing question. A change by the user on the e-mail page goes through emailMudou, which puts
 * email_ into editing, and GravaEmail or CancelaEmail takes it out again. The body text has no
 * link to the dataset, so it is copied by hand in both directions, with mostrando_ telling a
 * refill from the user's typing.
 */
#include "backoffice/cobranca/TBanco.h"

#include "backoffice/cobranca/ConsultasCobranca.h"
#include "backoffice/cobranca/MontaBoleto.h"
#include "backoffice/cobranca/RemessaDebito.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/cadastro/AlteracoesPendentes.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

namespace {
namespace banco = colunas::TBBancos;
} // namespace

const QString TBanco::PerguntaSalvarBoletos =
    QStringLiteral("Deseja salvar as alterações das configurações de boletos ?");
const QString TBanco::PerguntaSalvarEmail = QStringLiteral("Deseja salvar as alterações das configurações de email ?");

namespace {

// Builds a list with a single choice, using one text for both halves of the pair.
std::vector<std::pair<QString, QString>> umItem(const QString &texto)
{
    return {{texto, texto}};
}

} // namespace

TBanco::TBanco(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBBancos, parent), email_(dm.cria(consultas::TBConfigEMail, *this))
{
    setObjectName(QStringLiteral("Banco"));
    setWindowTitle(QStringLiteral("Cadastro de Bancos"));
    // The base form's question is replaced by one that names the slip settings, as the e-mail page
    // asks a question of its own on closing.
    mensagemSalvar = PerguntaSalvarBoletos;
    montaPesquisa(u"Digite o código ou nome do Banco",
                  {{banco::Codigo, u"Código", 60},
                   {banco::Nome, u"Banco", 220},
                   {banco::Agencia, u"Agência", 80},
                   {banco::ContaCorrente, u"Conta", 100}});
    // The lists on this page and the next also receive the address of a member, through which the
    // window later recognises each combo box.
    pagina(u"Configuração de Boletos")
        .texto(banco::Codigo, u"Código").obrigatorio(u"Digite o código do banco!!!")
        .texto(banco::Nome, u"Banco")
        .texto(banco::Agencia, u"Agência")
        .texto(banco::ContaCorrente, u"Conta").obrigatorio(u"Digite a conta corrente!!!")
        .texto(banco::CodigoBoleto, u"Identificação")
        .texto(banco::Cedente, u"Nome do Cedente")
        .texto(banco::CNPJ, u"CPF/CNPJ Cedente")
        .texto(banco::ValorBoleto, u"Taxa Boleto").formato(u"0.00")
        .texto(banco::ValorMinimo, u"Vl.Min.(Boleto)").formato(u"0.00")
        .lista(banco::LayoutBanco, u"Layout Cobrança", umItem(LayoutCaixaSemRegistro), &LayoutCobranca)
        .lista(banco::LayoutRetorno, u"Layout de Retorno", umItem(QStringLiteral("LAYOUT PADRÃO CNAB 240")),
               &LayoutRetorno)
        .texto(banco::CodigoCedente, u"Código do Cedente")
        .texto(banco::DiretorioRecepcao, u"Diretório do Arquivo de Retorno")
        .texto(banco::ExtensaoRecepcao, u"Extensão")
        .texto(banco::Mensagem1, u"Mensagem da Linha 1")
        .texto(banco::Mensagem2, u"Mensagem da Linha 2")
        .texto(banco::Mensagem3, u"Mensagem da Linha 3")
        .texto(banco::Mensagem4, u"Mensagem da Linha 4")
        .texto(banco::Mensagem5, u"Mensagem da Linha 5")
        .texto(banco::Mensagem6, u"Mensagem da Linha 6");
    pagina(u"Configuração de Débito Automático")
        .lista(banco::DebAutLayoutEmissao, u"Layout da Remessa", umItem(LayoutFebraban04), &LayoutRemessa)
        .lista(banco::DebAutLayoutRetorno, u"Layout do Retorno", umItem(LayoutFebraban04), &LayoutRetornoDebito)
        .texto(banco::DebAutConvenio, u"Número do Convênio")
        .texto(banco::DebAutNumeroRemessa, u"Última Remessa")
        .texto(banco::DebAutNumeroDigitosCliente, u"N° Dígitos Cód. Cliente")
        .texto(banco::DebAutDiretorioEmissao, u"Diretório do Arquivo de Remessa")
        .texto(banco::DebAutNomeArquivo, u"Nome do Arquivo")
        .texto(banco::DebAutExtensaoRemessa, u"Extensão")
        .texto(banco::DebAutDiretorioRetorno, u"Diretório do Arquivo de Retorno")
        .texto(banco::DebAutExtensaoRetorno, u"Extensão");
    // Has to come after both pages are built, since the lista calls above are what fill in these
    // four pointers. The filter gives the lists their Delete key.
    for (QComboBox *lista : {LayoutCobranca, LayoutRetorno, LayoutRemessa, LayoutRetornoDebito})
        lista->installEventFilter(this);

    // "Envio por Email": the settings row, on a dataset and buttons of its own.
    auto *paginaEmail = new QWidget;
    auto *formEmail = new QFormLayout;
    EdtAssunto = new QLineEdit(paginaEmail);
    EdtServidor = new QLineEdit(paginaEmail);
    EdtEmail = new QLineEdit(paginaEmail);
    EdtPorta = new QLineEdit(paginaEmail);
    EdtUsuario = new QLineEdit(paginaEmail);
    EdtSenha = new QLineEdit(paginaEmail);
    EdtSenha->setEchoMode(QLineEdit::Password);
    MemoCorpo = new QPlainTextEdit(paginaEmail);
    CbAnexo = new QComboBox(paginaEmail);
    for (const char *formato : {"Formato WORD", "Formato PDF", "Formato HTML"})
        CbAnexo->addItem(QString::fromUtf8(formato), QString::fromUtf8(formato));
    formEmail->addRow(QStringLiteral("Assunto"), EdtAssunto);
    formEmail->addRow(QStringLiteral("Servidor SMTP"), EdtServidor);
    formEmail->addRow(QStringLiteral("E-mail"), EdtEmail);
    formEmail->addRow(QStringLiteral("Porta"), EdtPorta);
    formEmail->addRow(QStringLiteral("Usuário"), EdtUsuario);
    formEmail->addRow(QStringLiteral("Senha"), EdtSenha);
    formEmail->addRow(QStringLiteral("Corpo do E-mail"), MemoCorpo);
    formEmail->addRow(QStringLiteral("Formato do Anexo"), CbAnexo);
    BtnGravaEmail = new QPushButton(QStringLiteral("Grava"), paginaEmail);
    BtnCancelaEmail = new QPushButton(QStringLiteral("Cancela"), paginaEmail);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnGravaEmail);
    botoes->addWidget(BtnCancelaEmail);
    auto *layoutEmail = new QVBoxLayout(paginaEmail);
    layoutEmail->addLayout(formEmail);
    layoutEmail->addLayout(botoes);
    PageControl1->addTab(paginaEmail, QStringLiteral("Envio por Email"));

    namespace email = colunas::TBConfigEMail;
    const std::pair<Coluna, QLineEdit *> campos[]
        = {{email::Assunto, EdtAssunto}, {email::Servidor, EdtServidor}, {email::Email, EdtEmail},
           {email::Porta, EdtPorta},     {email::Usuario, EdtUsuario},   {email::Senha, EdtSenha}};
    // Opened before the links are made and before mostraCorpo looks for a current row.
    email_.abre();
    for (const auto &[campo, edit] : campos) {
        vinculosEmail_.push_back(VinculoCampo::liga(email_, campo, *edit));
        // Qt emits textEdited only for changes made by the user, not for setText, so filling the
        // fields from the dataset does not start an edit.
        connect(edit, &QLineEdit::textEdited, this, safeSlot(this, [this] { emailMudou(); }));
    }
    vinculosEmail_.push_back(VinculoCampo::liga(email_, colunas::TBConfigEMail::Anexo, *CbAnexo));
    // Likewise, activated comes only from a choice by the user, even when the same item is chosen
    // again, and not from setCurrentIndex.
    connect(CbAnexo, &QComboBox::activated, this, safeSlot(this, [this] { emailMudou(); }));
    // QPlainTextEdit has no signal for user edits alone: textChanged also fires when mostraCorpo
    // calls setPlainText. Without the flag, merely showing a row would put email_ into editing.
    connect(MemoCorpo, &QPlainTextEdit::textChanged, this, safeSlot(this, [this] {
                if (!mostrando_)
                    emailMudou();
            }));
    // The linked fields have their VinculoCampo; the memo has none, so it is refilled here
    // whenever the rows are read again or the current one changes.
    connect(&email_, &Consulta::linhasRelidas, this, [this] { mostraCorpo(); });
    connect(&email_, &Consulta::linhaAlterada, this, [this] { mostraCorpo(); });
    connect(BtnGravaEmail, &QPushButton::clicked, this, safeSlot(this, [this] { GravaEmail(); }));
    connect(BtnCancelaEmail, &QPushButton::clicked, this, safeSlot(this, [this] { CancelaEmail(); }));
    // The dataset was opened before the connections above existed, so the first display of the
    // body and the first state of the buttons are set explicitly.
    mostraCorpo();
    atualizaBotoesEmail();
    PageControl1->setCurrentIndex(Boletos);
    // The list shows a few accounts whole above the settings' long pages.
    mostraTodasAsColunas(*DBGrid1);
    mostraLinhas(*DBGrid1, 4);
    resize(640, 640);
}

// Lets Delete empty a layout field, something that a list without a blank item does not offer.
// Other keys and other widgets go on to the base form's filter.
bool TBanco::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete) {
        if (auto *lista = qobject_cast<QComboBox *>(alvo);
            lista && (lista == LayoutCobranca || lista == LayoutRetorno || lista == LayoutRemessa ||
                      lista == LayoutRetornoDebito)) {
            // Qt does not support exceptions passing through its event delivery, so the dataset
            // work runs inside guardHandler.
            guardHandler(this, [&] {
                // The row must be in editing before its field is set; an edit already under way is
                // continued, keeping the user's other changes.
                if (!consulta().editando())
                    consulta().edita();
                // The chain picks the column that belongs to the list; its last branch needs no
                // test, because the condition above admits only these four lists.
                const QString campo = lista == LayoutCobranca ? banco::LayoutBanco
                    : lista == LayoutRetorno                  ? banco::LayoutRetorno
                    : lista == LayoutRemessa                  ? banco::DebAutLayoutEmissao
                                                              : banco::DebAutLayoutRetorno;
                consulta().setCampo(campo, fb::Value{});
                lista->setCurrentIndex(-1);
            });
            // The key is consumed, so the combo box does not handle it as well.
            return true;
        }
    }
    return FormularioCadastro::eventFilter(alvo, evento);
}

void TBanco::mostraCorpo()
{
    // Raised before setPlainText because textChanged is emitted during that call. With no open
    // dataset or no current row the memo is emptied, so text from an earlier row does not linger.
    mostrando_ = true;
    MemoCorpo->setPlainText(email_.aberta() && email_.linhaAtual()
                                ? email_.linhaAtual()->string(colunas::TBConfigEMail::Corpo)
                                : QString());
    mostrando_ = false;
}

// Runs on each change, but only the first one switches the state: it edits the current row or,
// when the table has none, inserts one. Later changes find email_ editing and just refresh the
// buttons.
void TBanco::emailMudou()
{
    if (!email_.editando()) {
        // The window works on the first row; without one the settings are new.
        if (email_.linhaAtual())
            email_.edita();
        else
            email_.insere();
    }
    atualizaBotoesEmail();
}

void TBanco::atualizaBotoesEmail()
{
    BtnGravaEmail->setEnabled(email_.editando());
    BtnCancelaEmail->setEnabled(email_.editando());
}

// Hands over the linked fields and then the memo's text, all before grava, so that the row is
// written with what the window shows. Outside editing it writes nothing.
void TBanco::GravaEmail()
{
    if (email_.editando()) {
        for (VinculoCampo *v : vinculosEmail_)
            v->entrega();
        email_.setCampo(colunas::TBConfigEMail::Corpo, MemoCorpo->toPlainText());
        email_.grava();
    }
    atualizaBotoesEmail();
}

// The memo is reloaded after the cancel, since nothing else is sure to bring back the stored text
// once the user has typed over it. This also suits a call with no edit under way.
void TBanco::CancelaEmail()
{
    if (email_.editando())
        email_.cancela();
    mostraCorpo();
    atualizaBotoesEmail();
}

// Settles a pending e-mail edit when the window closes. The first function saves and reports
// success by whether email_ has left editing, so a save that did not go through counts as failed;
// the second discards the changes through the same path as the button.
void TBanco::aoFechar()
{
    resolveAlteracoes(
        email_.editando(), [this] { GravaEmail(); return !email_.editando(); }, [this] { CancelaEmail(); }, false,
        PerguntaSalvarEmail);
}

} // namespace dolvero::retaguarda

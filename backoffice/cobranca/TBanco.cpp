#include "backoffice/cobranca/TBanco.h"

#include "backoffice/cobranca/MontaBoleto.h"
#include "backoffice/cobranca/RemessaDebito.h"
#include "backoffice/dados/Consultas.h"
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

const QString TBanco::PerguntaSalvarBoletos =
    QStringLiteral("Deseja salvar as alterações das configurações de boletos ?");
const QString TBanco::PerguntaSalvarEmail = QStringLiteral("Deseja salvar as alterações das configurações de email ?");

namespace {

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
    mensagemSalvar = PerguntaSalvarBoletos;
    montaPesquisa(u"Digite o código ou nome do Banco", {{u"CODIGO", u"Código", 60},
                                                        {u"NOME", u"Banco", 220},
                                                        {u"AGENCIA", u"Agência", 80},
                                                        {u"CONTACORRENTE", u"Conta", 100}});
    pagina(u"Configuração de Boletos")
        .texto(u"CODIGO", u"Código").obrigatorio(u"Digite o código do banco!!!")
        .texto(u"NOME", u"Banco")
        .texto(u"AGENCIA", u"Agência")
        .texto(u"CONTACORRENTE", u"Conta").obrigatorio(u"Digite a conta corrente!!!")
        .texto(u"CODIGOBOLETO", u"Identificação")
        .texto(u"CEDENTE", u"Nome do Cedente")
        .texto(u"CNPJ", u"CPF/CNPJ Cedente")
        .texto(u"VALORBOLETO", u"Taxa Boleto").formato(u"0.00")
        .texto(u"VALORMINIMO", u"Vl.Min.(Boleto)").formato(u"0.00")
        .lista(u"LAYOUTBANCO", u"Layout Cobrança", umItem(LayoutCaixaSemRegistro), &LayoutCobranca)
        .lista(u"LAYOUTRETORNO", u"Layout de Retorno", umItem(QStringLiteral("LAYOUT PADRÃO CNAB 240")), &LayoutRetorno)
        .texto(u"CODIGOCEDENTE", u"Código do Cedente")
        .texto(u"DIRETORIORECEPCAO", u"Diretório do Arquivo de Retorno")
        .texto(u"EXTENSAORECEPCAO", u"Extensão")
        .texto(u"MENSAGEM1", u"Mensagem da Linha 1")
        .texto(u"MENSAGEM2", u"Mensagem da Linha 2")
        .texto(u"MENSAGEM3", u"Mensagem da Linha 3")
        .texto(u"MENSAGEM4", u"Mensagem da Linha 4")
        .texto(u"MENSAGEM5", u"Mensagem da Linha 5")
        .texto(u"MENSAGEM6", u"Mensagem da Linha 6");
    pagina(u"Configuração de Débito Automático")
        .lista(u"DEBAUTLAYOUTEMISSAO", u"Layout da Remessa", umItem(LayoutFebraban04), &LayoutRemessa)
        .lista(u"DEBAUTLAYOUTRETORNO", u"Layout do Retorno", umItem(LayoutFebraban04), &LayoutRetornoDebito)
        .texto(u"DEBAUTCONVENIO", u"Número do Convênio")
        .texto(u"DEBAUTNUMEROREMESSA", u"Última Remessa")
        .texto(u"DEBAUTNUMERODIGITOSCLIENTE", u"N° Dígitos Cód. Cliente")
        .texto(u"DEBAUTDIRETORIOEMISSAO", u"Diretório do Arquivo de Remessa")
        .texto(u"DEBAUTNOMEARQUIVO", u"Nome do Arquivo")
        .texto(u"DEBAUTEXTENSAOREMESSA", u"Extensão")
        .texto(u"DEBAUTDIRETORIORETORNO", u"Diretório do Arquivo de Retorno")
        .texto(u"DEBAUTEXTENSAORETORNO", u"Extensão");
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

    const std::pair<const char *, QLineEdit *> campos[] = {{"ASSUNTO", EdtAssunto}, {"SERVIDOR", EdtServidor},
                                                           {"EMAIL", EdtEmail},     {"PORTA", EdtPorta},
                                                           {"USUARIO", EdtUsuario}, {"SENHA", EdtSenha}};
    email_.abre();
    for (const auto &[campo, edit] : campos) {
        vinculosEmail_.push_back(VinculoCampo::liga(email_, QString::fromLatin1(campo), *edit));
        connect(edit, &QLineEdit::textEdited, this, safeSlot(this, [this] { emailMudou(); }));
    }
    vinculosEmail_.push_back(VinculoCampo::liga(email_, QStringLiteral("ANEXO"), *CbAnexo));
    connect(CbAnexo, &QComboBox::activated, this, safeSlot(this, [this] { emailMudou(); }));
    connect(MemoCorpo, &QPlainTextEdit::textChanged, this, safeSlot(this, [this] {
                if (!mostrando_)
                    emailMudou();
            }));
    connect(&email_, &Consulta::linhasRelidas, this, [this] { mostraCorpo(); });
    connect(&email_, &Consulta::linhaAlterada, this, [this] { mostraCorpo(); });
    connect(BtnGravaEmail, &QPushButton::clicked, this, safeSlot(this, [this] { GravaEmail(); }));
    connect(BtnCancelaEmail, &QPushButton::clicked, this, safeSlot(this, [this] { CancelaEmail(); }));
    mostraCorpo();
    atualizaBotoesEmail();
    PageControl1->setCurrentIndex(Boletos);
    // The list shows a few accounts whole above the settings' long pages.
    mostraTodasAsColunas(*DBGrid1);
    mostraLinhas(*DBGrid1, 4);
    resize(640, 640);
}

bool TBanco::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete) {
        if (auto *lista = qobject_cast<QComboBox *>(alvo);
            lista && (lista == LayoutCobranca || lista == LayoutRetorno || lista == LayoutRemessa ||
                      lista == LayoutRetornoDebito)) {
            guardHandler(this, [&] {
                if (!consulta().editando())
                    consulta().edita();
                const QString campo = lista == LayoutCobranca  ? QStringLiteral("LAYOUTBANCO")
                                      : lista == LayoutRetorno ? QStringLiteral("LAYOUTRETORNO")
                                      : lista == LayoutRemessa ? QStringLiteral("DEBAUTLAYOUTEMISSAO")
                                                               : QStringLiteral("DEBAUTLAYOUTRETORNO");
                consulta().setCampo(campo, fb::Value{});
                lista->setCurrentIndex(-1);
            });
            return true;
        }
    }
    return FormularioCadastro::eventFilter(alvo, evento);
}

void TBanco::mostraCorpo()
{
    mostrando_ = true;
    MemoCorpo->setPlainText(email_.aberta() && email_.linhaAtual() ? email_.linhaAtual()->string(QStringLiteral("CORPO"))
                                                                   : QString());
    mostrando_ = false;
}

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

void TBanco::GravaEmail()
{
    if (email_.editando()) {
        for (VinculoCampo *v : vinculosEmail_)
            v->entrega();
        email_.setCampo(QStringLiteral("CORPO"), MemoCorpo->toPlainText());
        email_.grava();
    }
    atualizaBotoesEmail();
}

void TBanco::CancelaEmail()
{
    if (email_.editando())
        email_.cancela();
    mostraCorpo();
    atualizaBotoesEmail();
}

void TBanco::aoFechar()
{
    resolveAlteracoes(
        email_.editando(), [this] { GravaEmail(); return !email_.editando(); }, [this] { CancelaEmail(); }, false,
        PerguntaSalvarEmail);
}

} // namespace dolvero::retaguarda

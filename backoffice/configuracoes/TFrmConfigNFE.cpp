/*
 * Edits two rows in one window: the NF-e columns of the company row and the mail account in
 * TBConfigEMail, which is opened here. Bindings carry the controls' text to the rows, and a state
 * change of either row sets the buttons again. Saving first compares the last NF-e number with the
 * highest one found in the database, then posts the company row and after it the mail row,
 * stopping at the first refusal.
 */
#include "backoffice/configuracoes/TFrmConfigNFE.h"

#include "backoffice/cobranca/ConsultasCobranca.h"
#include "backoffice/configuracoes/ConsultasConfiguracao.h"
#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/nfe/CertificadosDigitais.h"
#include "backoffice/nfe/TFrmSelecionaCertificado.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TFrmConfigNFE::UltimaNotaAbaixoDaMaior = QStringLiteral(
    "O número da última nota fiscal não pode ser menor que %1, o maior número já dado a uma Nota Fiscal "
    "Eletrônica!!!");

namespace {

namespace padrao = colunas::TBPadrao;
namespace email = colunas::TBConfigEMail;

// BtnGravaClick looks for the binding made here among the children of the edit, so it has to stay
// a child of its control.
QLineEdit *campo(QWidget &pai, Consulta &consulta, const char *nome, const QString &coluna)
{
    auto *edit = new QLineEdit(&pai);
    edit->setObjectName(QLatin1String(nome));
    VinculoCampo::liga(consulta, coluna, *edit);
    return edit;
}

} // namespace

TFrmConfigNFE::TFrmConfigNFE(TDatacliente &dm, QWidget *parent)
    : FormularioPadrao(dm, QStringLiteral("FrmConfigNFE"), QStringLiteral("Configuração de Nota Fiscal Eletrônica"),
                       parent)
    , TBConfigEMail(dm.cria(consultas::TBConfigEMail, *this))
    , QMaiorNumeroNFE(dm.cria(consultas::QMaiorNumeroNFE, *this))
    , certificados_(std::make_unique<PastaCertificados>(PastaCertificados::pastaDoPrograma(dm.pastaPrograma())))
{
    // FormCreate: the first row of the mail settings, or a new one at the
    // first change when there is none.
    TBConfigEMail.insereAoAlterarVazia = true;
    TBConfigEMail.abre();
    montaTela();
    for (Consulta *consulta : {&TBPadrao, &TBConfigEMail})
        connect(consulta, &Consulta::estadoMudou, this, safeSlot(this, [this] { IB_Edit7Change(); }));
    connect(sbtnGetCert, &QPushButton::clicked, this, safeSlot(this, [this] { sbtnGetCertClick(); }));
    // The signals are connected only after the mail row is opened, so the starting state of the
    // buttons is set by hand.
    habilitaBotoes(false);
}

// Defined here because the unique_ptr to CertificadosDigitais, only declared in the header, needs
// the complete type to delete it.
TFrmConfigNFE::~TFrmConfigNFE()
{
    // FormClose: the mail settings are read no more.
    TBConfigEMail.disconnect(this);
    // Comes after the disconnect, so a state change caused by closing does not reach
    // IB_Edit7Change while the window is going away.
    TBConfigEMail.fecha();
}

void TFrmConfigNFE::montaTela()
{
    Consulta &empresa = TBPadrao;
    Consulta &conta = TBConfigEMail;

    auto *certificado = new QGroupBox(QStringLiteral("Configuração do Certificado Digital"), this);
    DBENumeroSerie = campo(*certificado, empresa, "DBENumeroSerie", padrao::NumeroSerieCertificado);
    sbtnGetCert = new QPushButton(QStringLiteral("..."), certificado);
    sbtnGetCert->setObjectName(QStringLiteral("sbtnGetCert"));
    // In a dialog Qt lets Enter press an autoDefault button; turned off, Enter in the serial
    // number field does not open the certificate choice.
    sbtnGetCert->setAutoDefault(false);
    sbtnGetCert->setToolTip(QStringLiteral("Escolher o certificado digital"));
    auto *linhaCertificado = new QHBoxLayout;
    linhaCertificado->addWidget(DBENumeroSerie, 1);
    linhaCertificado->addWidget(sbtnGetCert);
    auto *formCertificado = new QFormLayout(certificado);
    formCertificado->addRow(QStringLiteral("Número de Série do Certificado"), linhaCertificado);
    // QFormLayout makes the field the label's buddy only when the field is a widget. This row
    // holds a layout, so the buddy is set here; the cast holds because addRow with a text creates
    // a QLabel.
    static_cast<QLabel *>(formCertificado->labelForField(linhaCertificado))->setBuddy(DBENumeroSerie);

    auto *numeracao = new QGroupBox(QStringLiteral("Configuração de Numeração da Nota Fiscal"), this);
    DBEUltimaNFE = campo(*numeracao, empresa, "DBEUltimaNFE", padrao::UltimaNFEGerada);
    auto *formNumeracao = new QFormLayout(numeracao);
    formNumeracao->addRow(QStringLiteral("Número da Última Nota Fiscal"), DBEUltimaNFE);

    auto *envio = new QGroupBox(QStringLiteral("Configuração do Email para envio"), this);
    DBEServidor = campo(*envio, conta, "DBEServidor", email::Servidor);
    DBEPorta = campo(*envio, conta, "DBEPorta", email::Porta);
    DBEUsuario = campo(*envio, conta, "DBEUsuario", email::Usuario);
    DBESenha = campo(*envio, conta, "DBESenha", email::Senha);
    // Changes only what is displayed; the edit's text, and so what the binding reads, stays the
    // real password.
    DBESenha->setEchoMode(QLineEdit::Password);
    DBEEmail = campo(*envio, conta, "DBEEmail", email::Email);
    DBEAssunto = campo(*envio, conta, "DBEAssunto", email::AssuntoNFE);
    DBMemoTexto = new QPlainTextEdit(envio);
    DBMemoTexto->setObjectName(QStringLiteral("DBMemoTexto"));
    // Tab goes on to the next control instead of entering a tab character in the message.
    DBMemoTexto->setTabChangesFocus(true);
    VinculoCampo::liga(conta, email::CorpoNFE, *DBMemoTexto);
    DBCBRequerSSL = new QCheckBox(QStringLiteral("Requer Conexão Segura"), envio);
    DBCBRequerSSL->setObjectName(QStringLiteral("DBCBRequerSSL"));
    VinculoCampo::liga(conta, email::RequerSSL, *DBCBRequerSSL);
    auto *formEnvio = new QFormLayout(envio);
    formEnvio->addRow(QStringLiteral("Servidor SMTP"), DBEServidor);
    formEnvio->addRow(QStringLiteral("Porta"), DBEPorta);
    formEnvio->addRow(QStringLiteral("Usuário"), DBEUsuario);
    formEnvio->addRow(QStringLiteral("Senha"), DBESenha);
    formEnvio->addRow(QStringLiteral("Email"), DBEEmail);
    formEnvio->addRow(QStringLiteral("Assunto do Email"), DBEAssunto);
    formEnvio->addRow(QStringLiteral("Texto do Email"), DBMemoTexto);
    formEnvio->addRow(QString(), DBCBRequerSSL);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(certificado);
    layout->addWidget(numeracao);
    layout->addWidget(envio);
    layout->addLayout(linhaDosBotoes());
    resize(520, 560);
}

// Looks at both rows whichever one changed, so posting or cancelling one does not disable the
// buttons while the other is still being edited.
void TFrmConfigNFE::IB_Edit7Change()
{
    habilitaBotoes(TBPadrao.editando() || TBConfigEMail.editando());
}

bool TFrmConfigNFE::alteracoesPendentes() const
{
    return TBPadrao.editando() || TBConfigEMail.editando();
}

// Posts only the rows in edit and answers true when neither is. A false leaves the refused row as
// it is, for the user to correct.
bool TFrmConfigNFE::BtnGravaClick()
{
    Consulta &empresa = TBPadrao;
    // Any edit of the company row brings the number check, even when only the certificate was
    // changed.
    if (empresa.editando()) {
        // The next sending numbers from this value + 1: below a number
        // given already it would give that number again.
        if (VinculoCampo *ultima = DBEUltimaNFE->findChild<VinculoCampo *>())
            ultima->entrega();
        // Closed and opened again to force a fresh read, so numbers given since the last save
        // count.
        QMaiorNumeroNFE.fecha();
        QMaiorNumeroNFE.abre();
        const std::optional<std::int64_t> maiorDado =
            fb::toInteger(QMaiorNumeroNFE.campo(colunas::QMaiorNumeroNFE::Maior));
        QMaiorNumeroNFE.fecha();
        // A blank number counts as 0, and is therefore refused once any higher number has been
        // given.
        const std::int64_t ultimaNFE = fb::toInteger(empresa.campo(padrao::UltimaNFEGerada)).value_or(0);
        // With 120 as the highest, 119 is refused because the next sending would be 120 again,
        // while 120 passes and leads to 121. A null highest sets no lower limit.
        if (maiorDado && ultimaNFE < *maiorDado) {
            showNotice(UltimaNotaAbaixoDaMaior.arg(*maiorDado));
            DBEUltimaNFE->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (!empresa.grava())
            return false;
    }
    // The post is tried only when the mail row is in edit; an untouched row does not hold up the
    // save.
    if (TBConfigEMail.editando() && !TBConfigEMail.grava())
        return false;
    IB_Edit7Change();
    return true;
}

void TFrmConfigNFE::BtnCancelaClick()
{
    for (Consulta *consulta : {&TBPadrao, &TBConfigEMail}) {
        if (consulta->editando())
            consulta->cancela();
    }
    IB_Edit7Change();
}

// Cancelling, or an Ok without a serial number, leaves the row alone. Otherwise the number is set
// in the row and not in the edit, after opening an edit if none is open, which enables the buttons
// through the state signal.
void TFrmConfigNFE::sbtnGetCertClick()
{
    TFrmSelecionaCertificado escolha(*certificados_, this);
    if (DialogHost::exec(escolha) != ModalResult::Ok || escolha.numeroSerie().isEmpty())
        return;
    Consulta &empresa = TBPadrao;
    if (!empresa.editando())
        empresa.edita();
    empresa.setCampo(padrao::NumeroSerieCertificado, escolha.numeroSerie());
}

} // namespace dolvero::retaguarda

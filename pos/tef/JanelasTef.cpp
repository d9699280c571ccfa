/*
 * Runs the windows that take a card or cheque value over the sale screen, send it through dm.TEF
 * and record what was approved, plus one window for CliSiTef's administrative functions. Leaving
 * the value field, or the CPF/CNPJ field in the cheque query, is what sends a payment: ENTER only
 * moves the focus, and the exit handler then checks the data and calls CRT or CHQ. Except for a
 * cheque under TFrmTefDedicado, an approved payment then goes to an auxiliary table and to the
 * totals kept in TPDV. RegistraFormulariosTef supplies the factories that build the windows.
 */
#include "pos/tef/JanelasTef.h"

#include "common/documentos/ValidaDocumento.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/texto/FormatoData.h"
#include "common/texto/TextLayout.h"
#include "pos/dados/FormularioDoModulo.h"
#include "pos/dados/TDatacliente.h"
#include "pos/pagamentos/TCheque.h"
#include "pos/venda/RotinasTelaVenda.h"
#include "pos/venda/TPDV.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace dolvero::pos {

const QString TFrmTefDiscado::ValorNulo = QStringLiteral("O valor a pagar não pode ser nulo ou negativo!!!");

namespace {

// The order matters: ComboBox2Change passes the index plus 1 to setTipo, so the first entry
// selects type 1, TECBAN 2 and HIPERCARD 3. Reordering the entries or inserting one changes the
// type a payment is sent with.
const QStringList AdministradorasTef{QStringLiteral("REDECARD, VISANET,  AMEX"), QStringLiteral("TECBAN"),
                                     QStringLiteral("HIPERCARD")};

// Index 0 is chosen before a window connects to the combo, so this first choice reaches no
// handler; the windows call ComboBox2Change themselves before they send.
QComboBox *administradoraTef(QWidget *pai)
{
    auto *escolha = new QComboBox(pai);
    escolha->setObjectName(QStringLiteral("ComboBox2"));
    escolha->addItems(AdministradorasTef);
    escolha->setCurrentIndex(0);
    return escolha;
}

CurrencyEdit *valorTef(QWidget *pai, const QString &nome)
{
    auto *valor = new CurrencyEdit(pai);
    valor->setObjectName(nome);
    valor->setDisplayFormat(QStringLiteral("R$ 0.00;(R$ 0.00)"));
    return valor;
}

// An approved card: what TEF approved above the value typed is kept apart,
// and its AUXCARTAO row (TEF 'Y') carries the approved amount with the
// current transaction's network and NSU.
void GravaCartaoTef(TDatacliente &dm, TPDV &tela, Money valor)
{
    const std::vector<RespostaTef> pendentes = dm.TEF->respostasPendentes();
    // The last pending answer is taken as the card just approved; with none pending, the typed
    // value counts as approved. Typed 50.00 and approved 55.00 add 5.00 to DiferencaTEF, and 55.00
    // goes to VALORTOTAL and TotalCartoes.
    const Money aprovado = pendentes.empty() ? valor : pendentes.back().valor;
    tela.DiferencaTEF += aprovado - valor;
    const RespostaTef atual = dm.TEF->respostaAtual();
    Consulta &cartoes = dm.TBAuxCartao;
    try {
        cartoes.insere();
        cartoes.setCampo(QStringLiteral("CAIXA"), std::int64_t(tela.terminal().caixa));
        cartoes.setCampo(QStringLiteral("BANDEIRA"), atual.rede);
        cartoes.setCampo(QStringLiteral("NSU"), atual.nsu);
        cartoes.setCampo(QStringLiteral("VALORTOTAL"), fb::toValue(aprovado));
        cartoes.setCampo(QStringLiteral("TEF"), QStringLiteral("Y"));
        cartoes.grava();
    } catch (...) {
        // The unfinished row is dropped before the error goes on; TotalCartoes, raised only after
        // grava, stays as it was.
        cartoes.cancela();
        throw;
    }
    tela.TotalCartoes += aprovado;
}

// CAIXA is set before abre because the query opens with it; a query that is already open is left
// as it is.
void abreAuxCartaoTef(TDatacliente &dm, const TPDV &tela)
{
    if (!dm.TBAuxCartao.aberta()) {
        dm.TBAuxCartao.parametro(QStringLiteral("CAIXA"), std::int64_t(tela.terminal().caixa));
        dm.TBAuxCartao.abre();
    }
}

// The checks of a value left, shared by the card windows: false when
// refused (the message shown, the focus back on the value).
bool confereValorTef(TDatacliente &dm, TPDV &tela, CurrencyEdit &campo)
{
    const Money valor = campo.value();
    if (valor <= Money()) {
        showNotice(TFrmTefDiscado::ValorNulo);
        campo.setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A value above the maximum is replaced by it, so the user can accept the corrected value by
    // leaving the field again. A value equal to the maximum passes.
    const Money maximo = tela.ValorMaximoPermitidoTEF();
    if (valor > maximo) {
        dm.MensagemErro(TPDV::ValorMaximoUltrapassado);
        campo.setValue(maximo);
        campo.setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Only the first transaction decides whether more cards are expected: with a maximum of
    // 100.00, typing 60.00 passes true and typing 100.00 passes false. Later transactions leave
    // the setting alone.
    if (tela.NumeroTransacoesTEF() == 0)
        dm.TEF->setMultiplosCartoes(valor != maximo);
    return true;
}

} // namespace

// --- The CliSiTef hosts ---

JanelaHostTef::JanelaHostTef(TDatacliente &dm, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , dm_(dm)
{
}

// The base constructor does not create the panel, so a derived constructor must call this before
// it puts PnExibeAviso in a layout or shows a notice. Auto-fill is needed for the panel to paint
// the palette's background colour.
void JanelaHostTef::montaAviso(const QColor &cor)
{
    PnExibeAviso = new QFrame(this);
    PnExibeAviso->setObjectName(QStringLiteral("PnExibeAviso"));
    PnExibeAviso->setAutoFillBackground(true);
    QPalette fundo = PnExibeAviso->palette();
    fundo.setColor(QPalette::Window, cor);
    fundo.setColor(QPalette::WindowText, Qt::white);
    PnExibeAviso->setPalette(fundo);
    PnExibeAvisoLinha1 = new QLabel(QStringLiteral("XXXXXXXXXXXXXX AVISO LINHA 1 XXXXXXXXXXXXXX"), PnExibeAviso);
    PnExibeAvisoLinha1->setObjectName(QStringLiteral("PnExibeAvisoLinha1"));
    PnExibeAvisoLinha1->setAlignment(Qt::AlignCenter);
    PnExibeAvisoLinha1->setWordWrap(true);
    (new QVBoxLayout(PnExibeAviso))->addWidget(PnExibeAvisoLinha1);
}

void JanelaHostTef::mostraAviso(const QString &linha)
{
    PnExibeAvisoLinha1->setText(linha);
    PnExibeAviso->show();
    // In TFrmTefDedicado both panels are visible at once, so raising this one is what covers the
    // value panel.
    PnExibeAviso->raise();
    ExibindoAviso = true;
}

// Scans the top-level widgets. A TFrmTefDedicado ends the search at once while a TFrmTefADM is
// only remembered, so the payment window wins whatever the order of the list. Visibility is not
// looked at: a hidden window counts too.
JanelaHostTef *JanelaHostTef::aberta()
{
    JanelaHostTef *adm = nullptr;
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (QWidget *janela : janelas) {
        if (auto *dedicado = qobject_cast<TFrmTefDedicado *>(janela))
            return dedicado;
        if (auto *administrativa = qobject_cast<TFrmTefADM *>(janela))
            adm = administrativa;
    }
    return adm;
}

// The flag goes up before the base class finishes the dialog, so that closeEvent accepts a close
// from here on instead of ignoring it.
void JanelaHostTef::done(int resultado)
{
    terminada_ = true;
    QDialog::done(resultado);
}

void JanelaHostTef::closeEvent(QCloseEvent *event)
{
    // Only a result closes it.
    if (!terminada_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

TFrmTefDedicado::TFrmTefDedicado(TDatacliente &dm, TPDV &tela, QWidget *parent)
    : JanelaHostTef(dm, parent)
    , tela_(tela)
{
    setObjectName(QStringLiteral("FrmTefDedicado"));
    setGeometry(25, 168, 390, 150);
    setFixedSize(390, 150);
    montaAviso(ConjuntoDed.cor);
    PnValorPagar = new QFrame(this);
    PnValorPagar->setObjectName(QStringLiteral("PnValorPagar"));
    LblValorPagar = new QLabel(QStringLiteral("Entre com o valor a pagar"), PnValorPagar);
    HHFValor = valorTef(PnValorPagar, QStringLiteral("HHFValor"));
    BtnFoco = new QPushButton(QStringLiteral("OK"), PnValorPagar);
    BtnFoco->setObjectName(QStringLiteral("BtnFoco"));
    BtnFoco->setAutoDefault(false);
    auto *valor = new QVBoxLayout(PnValorPagar);
    valor->addWidget(LblValorPagar);
    valor->addWidget(HHFValor);
    valor->addWidget(BtnFoco);
    auto *camadas = new QStackedLayout(this);
    // StackAll keeps both panels visible and leaves it to raise() which one is in front: the value
    // panel in showEvent, the notice panel in mostraAviso.
    camadas->setStackingMode(QStackedLayout::StackAll);
    camadas->addWidget(PnExibeAviso);
    camadas->addWidget(PnValorPagar);
    // Keys reach the focused child first, so each child is filtered to bring ESC and ENTER here.
    // The loop must stay after the creation of the last child, or that child would escape the
    // filter.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    connect(HHFValor, &CurrencyEdit::exited, this, safeSlot(this, [this] { HHFValorExit(); }));
}

// The amount offered is worked out when the window is shown, not when it is built, so it follows
// the payments made in between. The value panel is put in front and the notice flag cleared, which
// gives ESC its cancelling meaning again.
void TFrmTefDedicado::showEvent(QShowEvent *event)
{
    JanelaHostTef::showEvent(event);
    HHFValor->setValue(tela_.ValorMaximoPermitidoTEF());
    PnValorPagar->show();
    PnValorPagar->raise();
    ExibindoAviso = false;
    HHFValor->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

// Sends the payment when the value field is left. A refused value returns with the window still
// open; once CRT or CHQ has returned, the window ends with Ok whatever the answer, so Ok means
// sent and not approved.
void TFrmTefDedicado::HHFValorExit()
{
    // The field can lose the focus again while a payment is running or as the window closes; these
    // two tests keep such a second exit from sending the payment twice.
    if (enviado_ || dm_.TEF->ocupado())
        return;
    abreAuxCartaoTef(dm_, tela_);
    if (!confereValorTef(dm_, tela_, *HHFValor))
        return;
    const Money valor = HHFValor->value();
    // Set before the calls below, since the focus may move while they run. Only a failure to read
    // the coupon number clears it, so the value can then be sent by leaving the field again.
    enviado_ = true;
    if (tela_.Label10->text() != QLatin1String("Cheque")) {
        // The coupon the card goes with: a printer that cannot tell ends the
        // step (its error shown), and nothing is sent.
        QString coupon;
        try {
            coupon = dm_.ECF->numeroCOO();
        } catch (...) {
            enviado_ = false;
            throw;
        }
        if (dm_.TEF->CRT(valor, tela_.FormaPagamentoCartao, coupon, 0))
            GravaCartaoTef(dm_, tela_, valor);
    } else {
        // This cheque goes with an empty coupon number and only the type of person filled in,
        // unlike TFrmConsultaCheque, which sends the bank data, the date and the document as well.
        ConsultaChequeTef cheque;
        cheque.tipoPessoa = QStringLiteral("F");
        dm_.TEF->CHQ(valor, tela_.FormaPagamentoCheque, QString(), cheque);
    }
    endModal(*this, ModalResult::Ok);
}

void TFrmTefDedicado::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (ExibindoAviso)
            setTag(1);
        else
            endModal(*this, ModalResult::Cancel);
        return;
    }
    // Kept from QDialog, which answers ENTER by clicking the default button when there is one.
    if (ehEnter(event->key()))
        return;
    JanelaHostTef::keyPressEvent(event);
}

bool TFrmTefDedicado::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_Escape) {
            guardHandler(this, [&] { keyPressEvent(tecla); });
            return true;
        }
        if (ehEnter(tecla->key())) {
            // ENTER works like TAB: from the value it moves the focus on, which triggers
            // HHFValorExit. On a button, on a child whose Tag is not 0, or with the value panel
            // hidden or disabled, it is consumed without effect. An unset Tag reads as 0.
            QWidget *atual = focusWidget();
            if (atual && atual->property("Tag").toInt() == 0 && !qobject_cast<QAbstractButton *>(atual)
                && PnValorPagar->isVisible() && PnValorPagar->isEnabled())
                focusNextChild();
            return true;
        }
    }
    return JanelaHostTef::eventFilter(watched, event);
}

TFrmTefADM::TFrmTefADM(TDatacliente &dm, QWidget *parent) : JanelaHostTef(dm, parent)
{
    setObjectName(QStringLiteral("FrmTefADM"));
    resize(404, 230);
    move(25, 168);
    montaAviso(ConjuntoADM.cor);
    (new QVBoxLayout(this))->addWidget(PnExibeAviso);
}

// A notice may come while the window is still hidden, so the text is set first and the window then
// shows itself.
void TFrmTefADM::mostraAviso(const QString &linha)
{
    JanelaHostTef::mostraAviso(linha);
    if (isHidden())
        show();
}

void TFrmTefADM::keyPressEvent(QKeyEvent *event)
{
    if (ehEnter(event->key())) {
        // Tag 1 on the panel arms ENTER. It is cleared before ADM is called, so that another ENTER
        // handled meanwhile does not start the function twice. This property belongs to the panel
        // and is separate from the window's own Tag().
        if (PnExibeAviso->property("Tag").toInt() == 1) {
            PnExibeAviso->setProperty("Tag", 0);
            PnExibeAvisoLinha1->setText(QStringLiteral("Aguarde!!! Iniciando Processo..."));
            // ADM keeps this handler busy until it returns, so pending events are handled now to
            // let the waiting text be painted.
            QCoreApplication::processEvents();
            endModal(*this, dm_.TEF->ADM(int(TipoTef::CliSiTef)) ? ModalResult::Ok : ModalResult::Cancel);
        }
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (ExibindoAviso)
            setTag(1);
        else
            endModal(*this, ModalResult::Cancel);
        return;
    }
    JanelaHostTef::keyPressEvent(event);
}

// --- The dial-up card window ---

TFrmTefDiscado::TFrmTefDiscado(TDatacliente &dm, TPDV &tela, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , dm_(dm)
    , tela_(tela)
{
    setObjectName(QStringLiteral("FrmTefDiscado"));
    setGeometry(25, 170, 390, 150);
    HHFValor = valorTef(this, QStringLiteral("HHFValor"));
    ComboBox2 = administradoraTef(this);
    auto *grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Valor"), this), 0, 0);
    grade->addWidget(HHFValor, 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("Administradora"), this), 0, 1);
    grade->addWidget(ComboBox2, 1, 1);
    setTabOrder(HHFValor, ComboBox2);
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);

    abreAuxCartaoTef(dm_, tela_);
    // The amount is worked out once, as the window is built; TFrmTefDedicado does this each time
    // it is shown.
    HHFValor->setValue(tela_.ValorMaximoPermitidoTEF());
    // A third card pays the whole remainder.
    HHFValor->setReadOnly(tela_.NumeroTransacoesTEF() > 1);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] { ComboBox2Change(); }));
    connect(HHFValor, &CurrencyEdit::exited, this, safeSlot(this, [this] { HHFValorExit(); }));
    HHFValor->setFocus(Qt::OtherFocusReason);
}

void TFrmTefDiscado::ComboBox2Change()
{
    dm_.TEF->setTipo(ComboBox2->currentIndex() + 1);
}

void TFrmTefDiscado::HHFValorExit()
{
    // From now on ENTER no longer moves the focus away from them.
    ComboBox2->setProperty("Tag", 1);
    HHFValor->setProperty("Tag", 1);
    if (enviado_ || dm_.TEF->ocupado())
        return;
    if (!confereValorTef(dm_, tela_, *HHFValor))
        return;
    const Money valor = HHFValor->value();
    // A combo left on its first entry emits no change, so the type is set here again, before CRT
    // uses it.
    ComboBox2Change();
    enviado_ = true;
    // A card that is not approved records nothing, yet the window ends with Ok just the same.
    if (dm_.TEF->CRT(valor, tela_.FormaPagamentoCartao, QString(), 0))
        GravaCartaoTef(dm_, tela_, valor);
    endModal(*this, ModalResult::Ok);
}

bool TFrmTefDiscado::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_Escape) {
            endModal(*this, ModalResult::Cancel);
            return true;
        }
        // ENTER is judged by the child that received the key. It is consumed without effect while
        // TEF is busy, on a button, or on a field that HHFValorExit has tagged 1; otherwise the
        // focus moves on, and leaving the value sends the payment.
        if (ehEnter(tecla->key())) {
            QWidget *atual = qobject_cast<QWidget *>(watched);
            if (dm_.TEF->ocupado() || !atual || atual->property("Tag").toInt() == 1
                || qobject_cast<QAbstractButton *>(atual))
                return true;
            LimpaBuffer();
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The sale screen's received amount is refreshed whatever the result, before the dialog ends.
void TFrmTefDiscado::done(int resultado)
{
    tela_.MostraValorRecebido();
    QDialog::done(resultado);
}

// --- The dial-up cheque query ---

TFrmConsultaCheque::TFrmConsultaCheque(TDatacliente &dm, TPDV &tela, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , dm_(dm)
    , tela_(tela)
{
    setObjectName(QStringLiteral("FrmConsultaCheque"));
    setGeometry(25, 170, 390, 150);
    ComboBox2 = administradoraTef(this);
    const auto campo = [this](const char *nome, int maximo) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(nome));
        edit->setMaxLength(maximo);
        return edit;
    };
    EdtBanco = campo("EdtBanco", 3);
    EdtAgencia = campo("EdtAgencia", 6);
    EdtConta = campo("EdtConta", 15);
    EdtCheque = campo("EdtCheque", 15);
    HHFValorCheque = valorTef(this, QStringLiteral("HHFValorCheque"));
    EdtChequepara = campo("EdtChequepara", 10);
    EdtChequepara->setInputMask(QStringLiteral("99/99/9999;_"));
    // 18 characters hold a CNPJ with its punctuation: 14 digits and 4 signs.
    EdtCPFCNPJ = campo("EdtCPFCNPJ", 18);

    auto *grade = new QGridLayout(this);
    // This order sets both the place in the grid and the tab order. CPF / CNPJ has to stay last,
    // because leaving it starts the checks and the query.
    const std::pair<const char16_t *, QWidget *> campos[] = {
        {u"Administradora", ComboBox2}, {u"Banco", EdtBanco},           {u"Agência", EdtAgencia},
        {u"Conta", EdtConta},           {u"Cheque n°", EdtCheque},      {u"Valor", HHFValorCheque},
        {u"Cheque Para:", EdtChequepara}, {u"CPF / CNPJ", EdtCPFCNPJ}};
    int posicao = 0;
    QWidget *anterior = nullptr;
    for (const auto &[titulo, controle] : campos) {
        // Four pairs to a row, each caption above its control: "Valor" is position 5, so its
        // caption goes to row 2, column 1 and its field to row 3, column 1.
        grade->addWidget(new QLabel(QString::fromUtf16(titulo), this), (posicao / 4) * 2, posicao % 4);
        grade->addWidget(controle, (posicao / 4) * 2 + 1, posicao % 4);
        if (anterior)
            setTabOrder(anterior, controle);
        anterior = controle;
        ++posicao;
    }
    new AvancaComEnter(*this);
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);

    if (!dm_.TBAuxCheques.aberta()) {
        dm_.TBAuxCheques.parametro(QStringLiteral("CAIXA"), std::int64_t(tela_.terminal().caixa));
        dm_.TBAuxCheques.abre();
    }
    EdtChequepara->setText(Clock::today().toString(FormatoData));
    HHFValorCheque->setValue(tela_.ValorMaximoPermitidoTEF());
    HHFValorCheque->setReadOnly(tela_.NumeroTransacoesTEF() > 1);
    // Sets the type for the entry already selected, which will emit no change signal.
    ComboBox2Change();
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] { ComboBox2Change(); }));
    ComboBox2->setFocus(Qt::OtherFocusReason);
}

void TFrmConsultaCheque::ComboBox2Change()
{
    dm_.TEF->setTipo(ComboBox2->currentIndex() + 1);
}

// Checks the cheque in order: transaction count, blank fields, value, date, document. The first
// failure shows its message and stops, and nothing is sent. Only when all pass is the coupon
// number read, the query made and, if approved, the cheque recorded and the window ended.
void TFrmConsultaCheque::EdtCPFCNPJExit()
{
    if (gravado_)
        return;
    const auto recusaCampo = [](QWidget &campo, const QString &mensagem) {
        showNotice(mensagem);
        campo.setFocus(Qt::OtherFocusReason);
    };
    const QString Maximo = QStringLiteral("ATENÇÃO!!! É permitido no máximo 3 cartões por venda ou recebimento!!! ");
    // One or two transactions only bring a warning and the checks go on; with three or more the
    // query stops here. With 1 already made, the message says 2 are left.
    const int pendentes = tela_.NumeroTransacoesTEF();
    if (pendentes == 1)
        dm_.MensagemErro(Maximo + QStringLiteral("Você ainda pode usar mais 2 cartões!!!"));
    else if (pendentes == 2)
        dm_.MensagemErro(Maximo + QStringLiteral("Você ainda pode usar mais 1 cartão!!!"));
    else if (pendentes >= 3) {
        dm_.MensagemErro(Maximo + QStringLiteral("Você não pode usar mais nenhum cartão!!!"));
        return;
    }
    if (const auto branco = campoDoChequeEmBranco(EdtBanco, EdtAgencia, EdtConta, EdtCheque))
        return recusaCampo(*branco->campo, branco->mensagem);
    const Money valor = HHFValorCheque->value();
    if (valor <= Money())
        return recusaCampo(*HHFValorCheque, QStringLiteral("O Valor do cheque é inválido !!!"));
    const Money maximo = tela_.ValorMaximoPermitidoTEF();
    if (valor > maximo) {
        dm_.MensagemErro(TPDV::ValorMaximoUltrapassado);
        HHFValorCheque->setValue(maximo);
        HHFValorCheque->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QDate para = QDate::fromString(EdtChequepara->text(), FormatoData);
    if (!para.isValid()) {
        // An invalid date, a half-filled mask included, is replaced by today's before the focus
        // returns to the field.
        EdtChequepara->setText(Clock::today().toString(FormatoData));
        return recusaCampo(*EdtChequepara, QStringLiteral("Data Inválida!!!"));
    }
    const QString documento = text::ExtraiNumero(EdtCPFCNPJ->text());
    // The length of the extracted number picks the check: 11 goes to validaCPF, 14 to validaCNPJ,
    // and any other length is refused. The same length later gives the type of person, "F" for 11
    // and "J" for 14.
    if (documento.size() == 11 || documento.size() == 14) {
        const documentos::Validacao validacao =
            documento.size() == 11 ? documentos::validaCPF(documento) : documentos::validaCNPJ(documento);
        if (!validacao.valido())
            return recusaCampo(*EdtCPFCNPJ, validacao.mensagem);
    } else {
        return recusaCampo(*EdtCPFCNPJ, QStringLiteral("Documento Inválido!!!"));
    }
    for (QLineEdit *preenchido : {EdtBanco, EdtAgencia, EdtConta, EdtCheque, EdtCPFCNPJ}) {
        if (preenchido->text().isEmpty())
            return recusaCampo(*EdtBanco, QStringLiteral("Existem dados sem preencher"));
    }

    ConsultaChequeTef cheque;
    cheque.tipoPessoa = documento.size() == 14 ? QStringLiteral("J") : QStringLiteral("F");
    cheque.documento = documento;
    cheque.data = para;
    cheque.banco = EdtBanco->text();
    cheque.agencia = EdtAgencia->text();
    cheque.conta = EdtConta->text();
    cheque.cheque = EdtCheque->text();
    // The coupon the cheque goes with: a printer that cannot tell ends the
    // step (its error shown), and nothing is sent.
    const QString coupon = dm_.ECF->numeroCOO();
    if (!dm_.TEF->CHQ(valor, tela_.FormaPagamentoCheque, coupon, cheque))
        return; // refused: the window stays as it is
    // The row keeps the document as typed, while the query was sent the extracted number.
    gravaChequeAuxiliar(dm_.TBAuxCheques, tela_.terminal().caixa,
                        {EdtBanco->text(), EdtAgencia->text(), EdtConta->text(), EdtCheque->text(),
                         EdtCPFCNPJ->text(), para, valor},
                        true);
    // Set only after the row is written, so a refused or failed query can be repeated by leaving
    // CPF/CNPJ once more. Once set, the focus lost as the window closes starts no second query.
    gravado_ = true;
    tela_.TotalCheques += valor;
    endModal(*this, ModalResult::Ok);
}

bool TFrmConsultaCheque::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        endModal(*this, ModalResult::Cancel);
        return true;
    }
    if (watched == EdtCPFCNPJ && event->type() == QEvent::FocusOut && !fechando_) {
        // Switching to another window or opening a popup menu also takes the focus, but the user
        // has not finished with the field, so neither starts the checks.
        const auto motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            guardHandler(this, [this] { EdtCPFCNPJExit(); });
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmConsultaCheque::done(int resultado)
{
    // Must come first: closing the dialog can take the focus from CPF/CNPJ, and without the flag
    // that would run the checks on a window being cancelled.
    fechando_ = true;
    tela_.MostraValorRecebido();
    // Closed here so that the next window finds the query closed and opens it again with its own
    // terminal's CAIXA.
    dm_.TBAuxCheques.fecha();
    QDialog::done(resultado);
}

// --- Registration ---

void RegistraFormulariosTef()
{
    // Each factory gives nullptr when something its window needs is absent. The three payment
    // windows need Datacliente and the sale screen that TelaQueAbre finds for the owner, since
    // they keep references to both.
    registraFormularioSeFalta<TFrmTefDiscado>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        return tela ? new TFrmTefDiscado(*Datacliente, *tela, dono) : nullptr;
    });
    registraFormularioSeFalta<TFrmTefDedicado>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        return tela ? new TFrmTefDedicado(*Datacliente, *tela, dono) : nullptr;
    });
    registraFormularioSeFalta<TFrmConsultaCheque>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        return tela ? new TFrmConsultaCheque(*Datacliente, *tela, dono) : nullptr;
    });
    // The administrative window works without a sale screen, so Datacliente is enough.
    registraFormularioSeFalta<TFrmTefADM>([](QWidget *dono) -> QWidget * {
        return Datacliente ? new TFrmTefADM(*Datacliente, dono) : nullptr;
    });
    registraFormularioSeFalta<TFrmTefDedCheque>([](QWidget *dono) -> QWidget * { return new TFrmTefDedCheque(dono); });
}

} // namespace dolvero::pos

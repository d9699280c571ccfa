// Loading, saving and closing of the terminal settings.

#include "pos/configuracoes/TParametrosGerais.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/texto/Latin1.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/LeitorCodigoBarras.h"
#include "pos/venda/TPDV.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <stdexcept>

namespace dolvero::pos {

namespace {

// A text that dolvero.ini, CliSiTef.ini and the database can hold: Latin-1
// and no control characters.
bool gravavel(const QString &texto)
{
    if (!encodeLatin1(texto))
        return false;
    for (const QChar c : texto) {
        if (c.unicode() < 0x20)
            return false;
    }
    return true;
}

QString textoRecusado(const QString &texto)
{
    return QStringLiteral("O texto \"%1\" contém caracteres que não podem ser gravados!!!").arg(texto);
}

// Shows the value in a list, or the first item when it is not one of them.
void escolhe(QComboBox &lista, int indice)
{
    lista.setCurrentIndex(indice >= 0 && indice < lista.count() ? indice : 0);
}

} // namespace

QString TParametrosGerais::pastaPrograma() const
{
    return withTrailingSlash(dm_.pastaPrograma());
}

std::optional<int> TParametrosGerais::timeoutDigitado(const QString &texto)
{
    const QString numero = texto.trimmed();
    if (numero.isEmpty())
        return std::nullopt;
    for (const QChar c : numero) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int segundos = numero.toInt(&ok);
    return ok ? std::optional<int>(segundos) : std::nullopt;
}

QString TParametrosGerais::descricaoECF() const
{
    const fb::Row *ecf = TBCadECF.linhaAtual();
    const QString marca = ecf ? ecf->string(QStringLiteral("MARCA")) : QString();
    const QString serie = ecf ? ecf->string(QStringLiteral("NUMEROSERIE")) : QString();
    return marca + QStringLiteral(" - ") + serie;
}

void TParametrosGerais::Carrega()
{
    carregando_ = true;
    struct Fim
    {
        bool &carregando;
        ~Fim() { carregando = false; }
    } fim{carregando_};

    const ParametrosTerminal p = ParametrosTerminal::le(DolveroConfig(pastaPrograma()));
    carregaTerminal();

    // The fiscal printer's row, by the serial of the data module's printer;
    // the inactive printer of this program has none, so there is no row.
    TBCadECF.parametro(QStringLiteral("NUMEROSERIE"), dm_.ECF->ativa() ? dm_.ECF->numeroSerie() : QString());
    TBCadECF.abre();

    // Daylight-saving time is asked of the printer, which is inactive here.
    horarioVeraoAtivo_ = dm_.ECF->ativa();
    ECFChkHorarioVerao->setChecked(false);
    ECFChkHorarioVerao->setEnabled(horarioVeraoAtivo_);

    ECFCBXPorta->setCurrentText(p.portaECF);
    // A speed that is not in the list would leave the box empty, which no
    // speed is: the port's usual speed is shown instead.
    ECFCBXVelocPorta->setCurrentIndex(
        ECFCBXVelocPorta->findText(QString::number(velocidadeECFValida(p.velocidadePortaECF))));
    ECFEdtTimeout->setText(QString::number(p.timeoutECF));
    ECFChkPoucoPapel->setChecked(p.mostrarMensagemPoucoPapel);
    ecfDescricao_ = descricaoECF();
    ecfPorta_ = ECFCBXPorta->currentText();
    ecfVelocidade_ = ECFCBXVelocPorta->currentText().toInt();
    ecfTimeout_ = p.timeoutECF;

    TEFCBXPortaPinPad->setCurrentText(lePortaPinPad(pastaPrograma()));

    // The fiscal-file data are read from the fiscal-file component only when
    // the fiscal printer is linked to it, which it never is in this program.

    CHKLeitorSerial->setChecked(p.leitorSerial);
    CBXPortaLeitor->setCurrentText(p.portaLeitorSerial);
    LeitorChange();

    escolhe(*CBXTipoGaveta, p.tipoGaveta);
    CBXPortaGaveta->setCurrentText(p.portaGaveta);
    CHKSinalInvertido->setChecked(p.gavetaSinalInvertido);
    CBXTipoGavetaChange();

    CHKImprimeMatricial->setChecked(p.imprimeMatricial);
    CHKImprimeComprovante->setChecked(p.imprimeComprovante);
    CBXPortaImpressora->setCurrentText(p.portaMatricial);
    ImpressoraClick();

    habilitaBotoes(false);
}

void TParametrosGerais::carregaTerminal()
{
    Consulta &terminal = dm_.TBCadKSAut;
    terminal.cancela();
    terminal.atualiza();
    const fb::Row *registro = dm_.TBKS_Aut.aberta() ? dm_.TBKS_Aut.linhaAtual() : nullptr;
    terminalEncontrado_ =
        registro && terminal.localiza(QStringLiteral("SERIALHD"), registro->string(QStringLiteral("SERIALHD")));

    // Without the terminal's row the TEF settings of no other terminal are
    // shown or changed.
    for (QWidget *controle : std::initializer_list<QWidget *>{TEFCBXTipo, TEFEdtIPServidor, TEFEdtIDLoja,
                                                               TEFEdtIDTerminal})
        controle->setEnabled(terminalEncontrado_);
    if (!terminalEncontrado_) {
        for (QLineEdit *edit : {TEFEdtIPServidor, TEFEdtIDLoja, TEFEdtIDTerminal})
            edit->clear();
    }
    const std::optional<std::int64_t> tipo =
        terminalEncontrado_ ? terminal.linhaAtual()->integer(QStringLiteral("TEFTIPO")) : std::nullopt;
    escolhe(*TEFCBXTipo, int(tipo.value_or(0)));
    mostraTipoTEF();
}

QWidget *TParametrosGerais::valorRecusado(QString &mensagem) const
{
    const auto textoDe = [](QWidget *controle) {
        if (auto *edit = qobject_cast<QLineEdit *>(controle))
            return edit->text();
        return static_cast<QComboBox *>(controle)->currentText();
    };

    // Only what F3 writes: the controls of the pages within reach.
    if (paginaAcessivel(PaginaECF)) {
        if (!gravavel(ECFCBXPorta->currentText())) {
            mensagem = textoRecusado(ECFCBXPorta->currentText());
            return ECFCBXPorta;
        }
        if (!timeoutDigitado(ECFEdtTimeout->text())) {
            mensagem = ValorInvalido;
            return ECFEdtTimeout;
        }
    }
    std::vector<QWidget *> textos;
    if (paginaAcessivel(PaginaTEF)) {
        if (terminalEncontrado_)
            textos = {TEFEdtIPServidor, TEFEdtIDLoja, TEFEdtIDTerminal};
        textos.push_back(TEFCBXPortaPinPad);
    }
    if (paginaAcessivel(PaginaLeitor))
        textos.push_back(CBXPortaLeitor);
    if (paginaAcessivel(PaginaGaveta) && CBXTipoGaveta->currentIndex() >= 2)
        textos.push_back(CBXPortaGaveta);
    if (paginaAcessivel(PaginaImpressora))
        textos.push_back(CBXPortaImpressora);
    for (QWidget *controle : textos) {
        if (!gravavel(textoDe(controle))) {
            mensagem = textoRecusado(textoDe(controle));
            return controle;
        }
    }
    return nullptr;
}

void TParametrosGerais::recusa(QWidget &controle, const QString &mensagem)
{
    for (int pagina = 0; pagina < PageControl1->count(); ++pagina) {
        if (PageControl1->isTabVisible(pagina) && PageControl1->widget(pagina)->isAncestorOf(&controle))
            PageControl1->setCurrentIndex(pagina);
    }
    QLineEdit *edit = qobject_cast<QLineEdit *>(&controle);
    if (auto *combo = qobject_cast<QComboBox *>(&controle))
        edit = combo->lineEdit();
    if (edit)
        edit->selectAll();
    showNotice(mensagem);
    controle.setFocus(Qt::OtherFocusReason);
}

ParametrosTerminal TParametrosGerais::valoresDaTela() const
{
    ParametrosTerminal p;
    p.portaECF = ECFCBXPorta->currentText().trimmed();
    p.velocidadePortaECF = velocidadeECFValida(ECFCBXVelocPorta->currentText().toInt());
    p.timeoutECF = timeoutDigitado(ECFEdtTimeout->text()).value_or(ecfTimeout_);
    p.mostrarMensagemPoucoPapel = ECFChkPoucoPapel->isChecked();
    p.leitorSerial = CHKLeitorSerial->isChecked();
    p.portaLeitorSerial = CBXPortaLeitor->currentText().trimmed();
    p.tipoGaveta = CBXTipoGaveta->currentIndex();
    // The port is a serial drawer's; the inverted signal the printer drawer's.
    p.portaGaveta = p.tipoGaveta >= 2 ? CBXPortaGaveta->currentText().trimmed() : QString();
    p.gavetaSinalInvertido = p.tipoGaveta == 1 && CHKSinalInvertido->isChecked();
    p.imprimeMatricial = CHKImprimeMatricial->isChecked();
    p.imprimeComprovante = CHKImprimeComprovante->isChecked();
    p.portaMatricial = CBXPortaImpressora->currentText().trimmed();
    return p;
}

void TParametrosGerais::BtnGravarClick()
{
    // Every value is checked first: a refused one leaves both files and the
    // terminal's row as they were.
    QString mensagem;
    if (QWidget *controle = valorRecusado(mensagem))
        return recusa(*controle, mensagem);

    // Only the pages within reach are written: a hidden page's values stay in
    // the files and the terminal's row as they are.
    const ParametrosTerminal valores = valoresDaTela();
    int grupos = 0;
    for (const auto &[pagina, grupo] : {std::pair{PaginaECF, ParametrosTerminal::ImpressoraFiscal},
                                        std::pair{PaginaLeitor, ParametrosTerminal::Leitor},
                                        std::pair{PaginaGaveta, ParametrosTerminal::Gaveta},
                                        std::pair{PaginaImpressora, ParametrosTerminal::Impressao}}) {
        if (paginaAcessivel(pagina))
            grupos |= grupo;
    }
    const bool tef = paginaAcessivel(PaginaTEF);
    Consulta &terminal = dm_.TBCadKSAut;
    if (tef && terminal.editando() && !terminal.grava())
        return;
    // The printer's row is only shown here, never changed.

    valores.grava(DolveroConfig(pastaPrograma()), grupos);
    if (tef)
        gravaPortaPinPad(pastaPrograma(), TEFCBXPortaPinPad->currentText().trimmed());
    // The fiscal-file data go to the fiscal-file component only when the
    // fiscal printer is linked to it, which it never is in this program.

    if ((grupos & ParametrosTerminal::Gaveta) && valores.tipoGaveta >= 1 && valores.tipoGaveta <= 3)
        testaGaveta();
    habilitaBotoes(false);
}

void TParametrosGerais::BtnCancelarClick()
{
    dm_.TBCadKSAut.cancela();
    Carrega();
}

void TParametrosGerais::CBXTipoGavetaChange()
{
    const int tipo = CBXTipoGaveta->currentIndex();
    LblPortaGaveta->setVisible(tipo == 2 || tipo == 3);
    CBXPortaGaveta->setVisible(tipo == 2 || tipo == 3);
    CHKSinalInvertido->setVisible(tipo == 1);
    BtnTestarGaveta->setVisible(tipo >= 1);
    LblStatusGaveta->hide();
    // Set anew, the drawer is inactive until it is tested or the form closes.
    ConfiguraGaveta(*dm_.ACBRGaveta, tipo, CBXPortaGaveta->currentText().trimmed(), CHKSinalInvertido->isChecked(),
                    dm_.ECF.get());
}

void TParametrosGerais::CHKSinalInvertidoClick()
{
    try {
        dm_.ACBRGaveta->setSinalInvertido(CHKSinalInvertido->isChecked());
    } catch (const std::exception &) {
        // The drawer takes the option when it is activated.
    }
}

void TParametrosGerais::BtnTestarGavetaClick()
{
    testaGaveta();
}

void TParametrosGerais::testaGaveta()
{
    GavetaDinheiro &gaveta = *dm_.ACBRGaveta;
    try {
        gaveta.ativar();
    } catch (const std::exception &erro) {
        dm_.MensagemErro(exceptionText(erro));
        return;
    }
    const bool aberta = gaveta.gavetaAberta();
    LblStatusGaveta->setText(aberta ? GavetaAberta : GavetaFechada);
    LblStatusGaveta->setStyleSheet(aberta ? QStringLiteral("color: green;") : QStringLiteral("color: red;"));
    LblStatusGaveta->show();
}

void TParametrosGerais::TEFCBXTipoChange()
{
    if (terminalEncontrado_) {
        Consulta &terminal = dm_.TBCadKSAut;
        terminal.edita();
        terminal.setCampo(QStringLiteral("TEFTIPO"), std::int64_t(TEFCBXTipo->currentIndex()));
    }
    mostraTipoTEF();
}

void TParametrosGerais::ECFChkHorarioVeraoClick()
{
    if (!horarioVeraoAtivo_)
        return;
    // Only the fiscal printer switches its daylight-saving mode, and this
    // program's printer is inactive: the switch fails.
    const QSignalBlocker semAviso(ECFChkHorarioVerao);
    ECFChkHorarioVerao->setChecked(!ECFChkHorarioVerao->isChecked());
    horarioVeraoAtivo_ = false;
    dm_.MensagemErro(QStringLiteral("Falha ao alterar horário de verão!!! Caso você já tenha feito alguma "
                                    "movimentação, esta função só poderá ser executada após a próxima REDUÇÃO Z!!!"));
}

void TParametrosGerais::NFPBtnLeituraMFClick()
{
    // The memory reading is printed by the fiscal printer, inactive here.
    dm_.FimImpressao();
    if (!dm_.ECF->ativa())
        throw std::runtime_error("A impressora fiscal não está ativa!!!");
}

void TParametrosGerais::NFPCBXModeloChange()
{
    NFPEdtCodigo->setText(NFPCBXModelo->currentText().left(3));
}

bool TParametrosGerais::ecfMudou() const
{
    const std::optional<int> timeout = timeoutDigitado(ECFEdtTimeout->text());
    return descricaoECF() != ecfDescricao_ || ECFCBXPorta->currentText() != ecfPorta_
        || ECFCBXVelocPorta->currentText().toInt() != ecfVelocidade_ || (timeout && *timeout != ecfTimeout_);
}

bool TParametrosGerais::FormCloseQuery()
{
    if (!alteracoesPendentes())
        return true;
    showNotice(AlteracoesPendentes);
    return false;
}

void TParametrosGerais::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

void TParametrosGerais::done(int resultado)
{
    // The program ends when the fiscal printer's settings were changed (and
    // saved: a form closed with changes pending, as when the program is
    // ending, changed nothing).
    const bool encerra = !alteracoesPendentes() && ecfMudou();
    guardHandler(this, [this] { FormClose(); });
    QDialog::done(resultado);
    if (encerra) {
        dm_.MensagemErro(SistemaSeraFechado);
        if (PDV)
            PDV->close();
    }
}

void TParametrosGerais::FormClose()
{
    TDatacliente::FechaQuery(*this);
    dm_.TBCadKSAut.cancela();

    // The reader and the drawer start again as the files now hold them.
    const ParametrosTerminal p = ParametrosTerminal::le(DolveroConfig(pastaPrograma()));
    if (p.leitorSerial && PDV) {
        PDV->LCB->setPorta(p.portaLeitorSerial);
        try {
            PDV->LCB->ativa();
        } catch (const std::exception &) {
            // As at the start: a reader that does not answer leaves the keyboard.
            PDV->LCB->desativa();
        }
    }
    if (p.tipoGaveta != 0) {
        GavetaDinheiro &gaveta = *dm_.ACBRGaveta;
        ConfiguraGaveta(gaveta, p.tipoGaveta, p.portaGaveta, p.gavetaSinalInvertido, dm_.ECF.get());
        try {
            gaveta.ativar();
        } catch (const std::exception &) {
            // The drawer test tells the operator; the sale goes on without it.
            gaveta.desativar();
        }
    }
}

} // namespace dolvero::pos

// The data module's part of the fiscal printer's layer: connecting and
// checking the printer, its row in table ECF, the tax totals of a coupon and
// the printer's events. Nothing in the program connects the printer, so all
// of it is reached only from the fiscal module's paths (module tag 2).

#include "pos/dados/TDatacliente.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/janelas/DialogHost.h"
#include "common/processo/Clock.h"
#include "pos/fiscal/ArquivoECF.h"
#include "pos/fiscal/ComandosECF.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/dialogos/TFrmPoucoPapel.h"
#include "pos/dialogos/TFrmTentarNovamente.h"

#include <QApplication>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace dolvero::pos {

// Takes ownership of the printer, destroying the one ECF held before. The handlers belong to the
// printer object, so they are wired again for each new one. LigaEventosECF dereferences ECF at
// once, so the pointer passed in must not be null.
void TDatacliente::DefineECF(std::unique_ptr<ImpressoraFiscal> impressora)
{
    ECF = std::move(impressora);
    LigaEventosECF();
}

// Each handler captures the module by bare pointer, so the printer must not outlive it, which
// holds while ECF owns the printer.
void TDatacliente::LigaEventosECF()
{
    ECF->OnMsgAguarde = [this](const QString &mensagem) { ECFMsgAguarde(mensagem); };
    ECF->OnMsgPoucoPapel = [this] { ECFMsgPoucoPapel(); };
    ECF->OnMsgRetentar = [this] { return ECFMsgRetentar(); };
    ECF->OnAntesAbreCupom = [this] { ECFAntesAbreCupom(); };
}

int TDatacliente::ConectarECF()
{
    const std::optional<ConteudoArquivoECF> arquivo = LeArquivoECF(pastaPrograma());
    if (!arquivo)
        return 3;
    // Kept before the completeness test, so the serial is already set when 4, 0 or 2 is returned.
    // GeraMovimentacaoPAFReducaoZ relies on it.
    NumeroSerieECF = arquivo->numeroSerie;
    DolveroConfig config(pastaPrograma());
    const QString porta = config.portaECF();
    const int velocidade = config.velocidadePortaECF();
    const int timeout = config.timeoutECF();
    if (!arquivo->completo())
        return 4;

    // The model whose name is the file's, among the driver's first 16.
    const QStringList modelos = ECF->modelos().mid(0, 16);
    // Upper and lower case are the same here. With no matching name the model stays empty and is
    // passed on like that.
    QString modelo;
    for (const QString &nome : modelos)
        if (nome.toUpper() == arquivo->modelo.toUpper())
            modelo = nome;
    ECF->configura(modelo, porta, velocidade, timeout);
    try {
        ECF->ativar();
    } catch (const std::exception &) {
        // The configured port failed, so the driver searches for the printer and one more
        // activation is tried. The outcome is read from ativa(), not from the exception, and the
        // port and speed found are saved only when the printer is active, so a failed search
        // leaves dolvero.ini as it was.
        if (ECF->detecta()) {
            AguardaImpressao(QStringLiteral("Aguarde... Carregando Impressora Fiscal!!!"), 1);
            try {
                ECF->ativar();
            } catch (const std::exception &) {
                // Not active: answered below.
            }
            if (ECF->ativa()) {
                config.setPortaECF(ECF->porta());
                config.setVelocidadePortaECF(ECF->velocidade());
            }
            FimImpressao();
        }
    }
    // ECFMsgRetentar gives up without asking while this option is off, and turns it off itself
    // after a No. Connecting again therefore brings the question back.
    ECF->setRetentar(true);
    if (!ECF->ativa())
        return 0;

    if (config.tipoGaveta() != 0) {
        // A drawer that fails to activate is switched off and the connection goes on: selling does
        // not depend on it.
        try {
            ACBRGaveta->ativar();
        } catch (const std::exception &) {
            ACBRGaveta->desativar();
        }
    }
    if (ECF->numeroSerie() != NumeroSerieECF)
        return 2;
    TBECF.fecha();
    TBECF.parametro(QStringLiteral("NUMEROSERIE"), NumeroSerieECF);
    TBECF.abre();
    if (TBECF.vazia()) {
        const IdentificacaoECF dados = ECF->identificacao();
        bool lido = false;
        // The user number falls back to 1 when it is not a number: "003" gives 3, while an empty
        // text gives 1.
        int usuario = dados.numeroUsuario.trimmed().toInt(&lido);
        if (!lido)
            usuario = 1;
        CadastraNovoECF(dados.marca, ECF->numeroSerie(), usuario, dados);
        AtualizaGrandeTotalECF(*this);
    }
    TBECF.fecha();
    // The printer was active when tested above, so 5 means it stopped being active during the
    // steps since then.
    return ECF->ativa() ? 1 : 5;
}

// Stops at the first check that fails. The serial is compared before the grand total, so the total
// of another printer is neither compared with the file nor written into it. With `ignoraEstado`
// the file, serial and total checks still run, including the update of a zero total.
bool TDatacliente::VerificaECF(bool ignoraEstado)
{
    const std::optional<ConteudoArquivoECF> arquivo = LeArquivoECF(pastaPrograma());
    if (!arquivo) {
        MensagemErro(QStringLiteral("Arquivo Auxiliar não encontrado!!!"));
        return false;
    }
    if (arquivo->numeroSerie != ECF->numeroSerie()) {
        MensagemErro(QStringLiteral("Este E.C.F. não está autorizado para este computador!!!"));
        return false;
    }
    if (arquivo->grandeTotal != Money()) {
        // Only the printer's side is rounded: 1234.565 there becomes 1234.57 and matches 1234.57
        // in the file.
        if (arquivo->grandeTotal != ECF->grandeTotal().rounded(2, Rounding::HalfAwayFromZero)) {
            MensagemErro(QStringLiteral("Venda Total do ECF difere da Venda Total do Programa!!!"));
            return false;
        }
    } else {
        AtualizaGrandeTotalECF(*this);
    }
    if (ignoraEstado)
        return true;
    if (ECF->estado() == EstadoECF::Bloqueada) {
        MensagemErro(QStringLiteral("Redução Z já emitida!!! ECF bloqueado até às 00:00 Hs!!!"));
        return false;
    }
    // Both clocks are read once into variables, so the message shows the very values that were
    // compared.
    const QDateTime relogioECF = ECF->dataHora();
    const QDateTime agora = Clock::now();
    if (!RelogiosConferem(relogioECF, agora)) {
        const QString formato = QStringLiteral("dd/MM/yyyy hh:mm:ss");
        MensagemErro(QStringLiteral("Diferença de Data e Hora entre \nservidor e ecf excede o permitido!!!\n"
                                    "Data e Hora do ECF: %1\nData e Hora do Servidor: %2")
                         .arg(relogioECF.toString(formato), agora.toString(formato)));
        return false;
    }
    return true;
}

// Meant to run twice around a coupon, giving each rate a row with both readings: for instance
// VALORANTERIOR 1000.00 before and VALORATUAL 1050.00 after. Each pass asks the printer again for
// its serial, COO and totals.
void TDatacliente::AtualizaTotalizadores(bool depois)
{
    const QString serie = ECF->numeroSerie();
    const std::int64_t coo = ECF->numeroCOO().trimmed().toLongLong();
    TBExtraiAliquotaCupom.fecha();
    TBExtraiAliquotaCupom.parametro(QStringLiteral("NUMEROSERIE"), serie);
    TBExtraiAliquotaCupom.parametro(QStringLiteral("NUMEROCOO"), coo);
    TBExtraiAliquotaCupom.abre();
    // The first pass inserts every rate without searching, so rows left by an earlier coupon must
    // go first. Otherwise the second pass could find an old row and update that one.
    if (!depois) {
        // The serial goes as a parameter: a quote in it is only a quote.
        QEXEC.fecha();
        QEXEC.setSql(QStringLiteral("DELETE FROM AUXTOTALIZADORES"));
        QEXEC.setWhere({QStringLiteral("WHERE NUMEROSERIE = :NUMEROSERIE")});
        // QEXEC is shared by many users, so its order lines are emptied along with setting the new
        // statement.
        QEXEC.setOrdem({});
        QEXEC.parametro(QStringLiteral("NUMEROSERIE"), serie);
        QEXEC.executa();
    }
    const std::vector<AliquotaECF> aliquotas = ECF->aliquotas();
    TBAuxTotalizadores.fecha();
    TBAuxTotalizadores.parametro(QStringLiteral("NUMEROSERIE"), serie);
    TBAuxTotalizadores.abre();
    const std::vector<fb::Row> taxas = TBExtraiAliquotaCupom.linhas();
    for (const fb::Row &taxa : taxas) {
        const QString tipo = taxa.string(QStringLiteral("TIPO")).trimmed();
        Money aliquota = taxa.money(QStringLiteral("ALIQUOTA")).value_or(Money());
        Money valor;
        if (tipo == QLatin1String("T")) {
            // A rate the printer does not have programmed leaves the value at zero, and its row is
            // still written.
            for (const AliquotaECF &programada : aliquotas)
                if (programada.tipo.toUpper() == QLatin1Char('T') && programada.aliquota == aliquota)
                    valor = programada.total;
        } else {
            // Types other than T are stored under rate zero whatever the query returned, so both
            // passes look for the same key: F with 18.00 becomes F with 0.
            aliquota = Money();
            if (tipo == QLatin1String("F"))
                valor = ECF->totalSubstituicaoTributaria();
            else if (tipo == QLatin1String("I"))
                valor = ECF->totalIsencao();
            else if (tipo == QLatin1String("N"))
                valor = ECF->totalNaoTributado();
        }
        bool achou = false;
        if (depois) {
            for (int i = 0; i < TBAuxTotalizadores.quantidade() && !achou; ++i) {
                const fb::Row &linha = TBAuxTotalizadores.linhas()[i];
                if (linha.string(QStringLiteral("TIPO")).trimmed() == tipo
                    && linha.money(QStringLiteral("ALIQUOTA")).value_or(Money()) == aliquota) {
                    // The edit below works on the current row, so the dataset is moved to the
                    // match first.
                    TBAuxTotalizadores.move(i);
                    achou = true;
                }
            }
        }
        if (achou) {
            TBAuxTotalizadores.edita();
        } else {
            // Also reached in the second pass when a rate has no row from the first; that row gets
            // VALORATUAL and no VALORANTERIOR.
            TBAuxTotalizadores.insere();
            TBAuxTotalizadores.setCampo(QStringLiteral("NUMEROSERIE"), serie);
            TBAuxTotalizadores.setCampo(QStringLiteral("TIPO"), tipo);
            TBAuxTotalizadores.setCampo(QStringLiteral("ALIQUOTA"), fb::toValue(aliquota));
        }
        TBAuxTotalizadores.setCampo(depois ? QStringLiteral("VALORATUAL") : QStringLiteral("VALORANTERIOR"),
                                    fb::toValue(valor));
        TBAuxTotalizadores.grava();
    }
    TBAuxTotalizadores.fecha();
    TBExtraiAliquotaCupom.fecha();
    if (depois) {
        // The spreading runs in a transaction of its own, IBTRateiaDesconto. It comes after the
        // loop because the rows above are posted with auto-commit, and so are visible to it by
        // then.
        auto transacao = IniciarTransacao(ProcRateiaDesconto);
        ProcRateiaDesconto.parametro(QStringLiteral("NUMEROSERIE"), serie);
        ProcRateiaDesconto.parametro(QStringLiteral("NUMEROCOO"), coo);
        FinalizarTransacao(ProcRateiaDesconto, true, true);
    }
}

// Does not test whether the serial is already registered: ConectarECF calls it only after finding
// no row in TBECF.
void TDatacliente::CadastraNovoECF(const QString &marca, const QString &numeroSerie, int numeroUsuario,
                                   const IdentificacaoECF &dados)
{
    AguardaImpressao(QStringLiteral("Aguarde!!! Capturando dados..."), 1000);
    // Text that is not a number becomes an empty value instead of 0: "0012" is stored as 12, a
    // blank as no value.
    const auto inteiro = [](const QString &texto) -> fb::Value {
        bool ok = false;
        const qlonglong valor = texto.trimmed().toLongLong(&ok);
        return ok ? fb::Value(std::int64_t(valor)) : fb::Value();
    };
    TBCadECF.fecha();
    TBCadECF.parametro(QStringLiteral("NUMEROSERIE"), numeroSerie);
    TBCadECF.abre();
    TBCadECF.insere();
    TBCadECF.setCampo(QStringLiteral("MARCA"), marca);
    TBCadECF.setCampo(QStringLiteral("CNPJ"), dados.cnpj);
    TBCadECF.setCampo(QStringLiteral("IE"), dados.ie);
    TBCadECF.setCampo(QStringLiteral("NUMEROCADNACIONALECF"), dados.numeroCadNacional);
    TBCadECF.setCampo(QStringLiteral("CHAVE"), dados.chave);
    TBCadECF.setCampo(QStringLiteral("MODELO"), dados.modelo);
    TBCadECF.setCampo(QStringLiteral("NUMEROSERIE"), numeroSerie);
    TBCadECF.setCampo(QStringLiteral("NUMEROUSUARIO"), std::int64_t(numeroUsuario));
    TBCadECF.setCampo(QStringLiteral("NUMEROCAIXA"), inteiro(dados.numeroCaixa));
    TBCadECF.setCampo(QStringLiteral("COOINICIAL"), inteiro(dados.cooInicial));
    // A printer that cannot tell its software's timestamp leaves both empty.
    if (dados.dataHoraSoftwareBasico.isValid()) {
        TBCadECF.setCampo(QStringLiteral("DATASOFTWAREBASICO"), dados.dataHoraSoftwareBasico.date());
        TBCadECF.setCampo(QStringLiteral("HORASOFTWAREBASICO"), dados.dataHoraSoftwareBasico.time());
    }
    TBCadECF.setCampo(QStringLiteral("VERSAOSOFTWAREBASICO"), dados.versaoSoftwareBasico);
    // Worked out from the serial of the printer in ECF, not from `numeroSerie`, so both must be of
    // the same printer.
    TBCadECF.setCampo(QStringLiteral("MFADICIONAL"), MemoriaFiscalAdicional());
    TBCadECF.grava();
    FimImpressao();
}

QString TDatacliente::MemoriaFiscalAdicional()
{
    return MemoriaFiscalAdicionalDe(ECF->numeroSerie());
}

void TDatacliente::ECFMsgAguarde(const QString &mensagem)
{
    if (!EncontraFormulario<TFrmTentarNovamente>() && !mensagem.trimmed().isEmpty()) {
        try {
            AguardaImpressao(mensagem, 1);
        } catch (const std::exception &) {
            // The message is only a courtesy.
        }
    }
    // Runs even when no message was shown, so the windows keep repainting during a printer
    // command. Other event handlers can therefore run before that command has returned.
    QCoreApplication::processEvents();
}

void TDatacliente::ECFMsgPoucoPapel()
{
    // The flag is tested first, so dolvero.ini is consulted only while the warning is on.
    if (!AvisoPoucoPapel || !DolveroConfig(pastaPrograma()).mostrarMensagemPoucoPapel())
        return;
    TFrmPoucoPapel aviso;
    DialogHost::exec(aviso);
}

bool TDatacliente::ECFMsgRetentar()
{
    if (!ECF->retentar())
        return false;
    // Input may be blocked while the printer works, and the operator could not answer the question
    // then. It is not blocked again afterwards, whatever the answer.
    BloqueiaMouseTeclado(false);
    TFrmTentarNovamente pergunta;
    if (DialogHost::exec(pergunta) == ModalResult::Yes)
        return true;
    // Pending card transactions are cancelled before anything else, since the exception below
    // leaves the method.
    if (!TEF->respostasPendentes().empty())
        TEF->CancelarTransacoesPendentes();
    DolveroConfig(pastaPrograma()).writeBool(QStringLiteral("CancelaCupom"), true);
    if (ECF->ativa()) {
        // Turned off before raising, so printer calls made while the program closes fail without
        // asking again.
        ECF->setRetentar(false);
        throw std::runtime_error("FECHAR");
    }
    // With an inactive printer, as during activation in ConectarECF, a No only gives up the
    // command and the program goes on.
    return false;
}

void TDatacliente::ECFAntesAbreCupom()
{
    // The date comes from the printer's movement, not from the clock: a movement of the 10th
    // closed after midnight is still filed under the 10th.
    if (ECF->estado() == EstadoECF::RequerZ)
        GeraMovimentacaoPAFReducaoZ(ECF->dataMovimento());
}

// Uses the serial kept by ConectarECF instead of asking the printer, so that must have run first.
// The name of the file made is dropped, and an error reaches the caller.
void TDatacliente::GeraMovimentacaoPAFReducaoZ(const QDate &movimento)
{
    QString arquivo;
    GeraMovimentacaoPAF(NumeroSerieECF, true, arquivo, true, QString(), movimento, true, movimento, movimento);
}

} // namespace dolvero::pos

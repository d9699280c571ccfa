/*
 * Simulates a fiscal printer in memory: a state machine with document counters and running totals.
 * Every printing command first passes through comando(), which logs it and throws if the printer
 * is off, silent, told to fail or in the wrong state; only then do counters, totals and state
 * change, so a refused command leaves them as they were. The readings pass through leitura()
 * instead, which neither logs nor checks the state. The usual paths start and end at Livre: a
 * receipt goes through Venda and Pagamento, other documents through NaoFiscal or Relatorio.
 */
#include "tests/support/ImpressoraFiscalFalsa.h"

#include <stdexcept>

namespace dolvero::test {

using pos::EstadoECF;

const QString ImpressoraFiscalFalsa::Recusa = QStringLiteral("Comando recusado pela impressora");
const QString ImpressoraFiscalFalsa::SemResposta = QStringLiteral("Impressora não responde");

namespace {

// The refusal travels as the UTF-8 text of a std::runtime_error, so what() must be decoded as
// UTF-8 to keep the accents.
[[noreturn]] void recusaFalsa(const QString &texto)
{
    throw std::runtime_error(texto.toStdString());
}

// Six digits with leading zeros: 12 becomes "000012". The width is a minimum, so a larger number
// is not cut.
QString contadorFalso(int valor)
{
    return QStringLiteral("%1").arg(valor, 6, 10, QLatin1Char('0'));
}

} // namespace

ImpressoraFiscalFalsa::ImpressoraFiscalFalsa()
    : nomesModelos{QStringLiteral("ecfNenhum"), QStringLiteral("ecfNaoFiscal"), QStringLiteral("ecfModeloA"),
                   QStringLiteral("ecfModeloB"), QStringLiteral("ecfModeloC")}
    , relogio(QDate(2026, 12, 14), QTime(10, 0))
    , movimento(2026, 12, 14)
{
    dados.marca = QStringLiteral("MARCA ECF");
    dados.modelo = QStringLiteral("MP-4000 TH FI");
    dados.cnpj = QStringLiteral("11.222.333/0001-81");
    dados.ie = QStringLiteral("123.456.789.110");
    dados.numeroCadNacional = QStringLiteral("031201");
    dados.chave = QStringLiteral("CHAVE");
    dados.numeroUsuario = QStringLiteral("1");
    dados.numeroCaixa = QStringLiteral("001");
    dados.cooInicial = QStringLiteral("000001");
    dados.dataHoraSoftwareBasico = QDateTime(QDate(2025, 3, 10), QTime(14, 30, 15));
    dados.versaoSoftwareBasico = QStringLiteral("01.00.02");
}

void ImpressoraFiscalFalsa::adicionaAliquota(QChar tipo, Money aliquota, Money total)
{
    // Rates are numbered from 1 in the order they are added: the size is read before the new one
    // goes in.
    taxas.push_back({static_cast<int>(taxas.size()) + 1, tipo, aliquota, total});
}

void ImpressoraFiscalFalsa::comando(const QString &nome, std::initializer_list<EstadoECF> exigido,
                                    const QString &argumentos)
{
    // Logged before any check, so that `comandos` also shows the commands that were refused.
    comandos << (argumentos.isEmpty() ? nome : nome + QLatin1Char(' ') + argumentos);
    if (!ativaAgora)
        recusaFalsa(pos::ImpressoraFiscalInativa::NaoAtiva);
    // Each command uses up one of the silent turns. Without retries, or when the handler is absent
    // or declines, the command fails; when the handler accepts, the command goes on at once. With
    // `semResposta` at 2 and a handler that accepts, two commands each ask once and both pass.
    if (semResposta > 0) {
        --semResposta;
        if (!retentar_ || !OnMsgRetentar || !OnMsgRetentar())
            recusaFalsa(SemResposta);
    }
    if (falhaEm.contains(nome))
        recusaFalsa(Recusa);
    // An empty list means the command is accepted in any state. Otherwise the message ends with
    // the number of the present state, which tells a wrong order of calls from a failure asked for
    // through `falhaEm`.
    if (exigido.size() != 0 && std::find(exigido.begin(), exigido.end(), estadoAtual) == exigido.end())
        recusaFalsa(Recusa + QStringLiteral(": estado ") + QString::number(static_cast<int>(estadoAtual)));
}

void ImpressoraFiscalFalsa::leitura(const QString &nome) const
{
    if (!ativaAgora)
        recusaFalsa(pos::ImpressoraFiscalInativa::NaoAtiva);
    // Called before the value is returned, so a test can count the readings, change the value or
    // throw in its place.
    if (aoLer)
        aoLer(nome);
}

void ImpressoraFiscalFalsa::configura(const QString &modelo, const QString &porta, int velocidade,
                                      int timeoutSegundos)
{
    // New settings take the printer offline: ativar() must be called again before any command or
    // reading.
    ativaAgora = false;
    comandos << QStringLiteral("configura %1 %2 %3 %4").arg(modelo, porta).arg(velocidade).arg(timeoutSegundos);
    porta_ = porta;
    velocidade_ = velocidade;
}

void ImpressoraFiscalFalsa::ativar()
{
    comandos << QStringLiteral("ativar");
    if (recusaAtivacao)
        recusaFalsa(QStringLiteral("Impressora não encontrada na porta ") + porta_);
    ativaAgora = true;
}

void ImpressoraFiscalFalsa::desativar()
{
    ativaAgora = false;
}

bool ImpressoraFiscalFalsa::detecta()
{
    comandos << QStringLiteral("detecta");
    if (portaEncontrada.isEmpty())
        return false;
    // A successful search adopts the port and speed found and lifts the refusal to activate, so
    // the next ativar() works. It does not activate the printer itself.
    porta_ = portaEncontrada;
    velocidade_ = velocidadeEncontrada;
    recusaAtivacao = false;
    return true;
}

EstadoECF ImpressoraFiscalFalsa::estado() const
{
    // Does not go through leitura(): asking for the state of an inactive printer is allowed and
    // gives NaoInicializada, where the other readings throw.
    return ativaAgora ? estadoAtual : EstadoECF::NaoInicializada;
}

QString ImpressoraFiscalFalsa::numeroSerie() const
{
    leitura(QStringLiteral("numeroSerie"));
    return serie;
}

pos::IdentificacaoECF ImpressoraFiscalFalsa::identificacao() const
{
    leitura(QStringLiteral("identificacao"));
    return dados;
}

QString ImpressoraFiscalFalsa::numeroCOO() const
{
    leitura(QStringLiteral("numeroCOO"));
    return contadorFalso(coo);
}

QString ImpressoraFiscalFalsa::numeroCCF() const
{
    leitura(QStringLiteral("numeroCCF"));
    // Only a null text falls back to the counter; an empty but non-null `textoCCF` is returned as
    // it is, so a test can imitate a blank reading.
    return textoCCF.isNull() ? contadorFalso(ccf) : textoCCF;
}

QString ImpressoraFiscalFalsa::numeroGNF() const
{
    leitura(QStringLiteral("numeroGNF"));
    return contadorFalso(gnf);
}

QString ImpressoraFiscalFalsa::numeroCRG() const
{
    leitura(QStringLiteral("numeroCRG"));
    return contadorFalso(crg);
}

QString ImpressoraFiscalFalsa::numeroCDC() const
{
    leitura(QStringLiteral("numeroCDC"));
    // This counter has four digits where the others have six: 7 gives "0007".
    return QStringLiteral("%1").arg(cdc, 4, 10, QLatin1Char('0'));
}

QString ImpressoraFiscalFalsa::numeroCRZ() const
{
    leitura(QStringLiteral("numeroCRZ"));
    return contadorFalso(crz);
}

QString ImpressoraFiscalFalsa::numeroCRO() const
{
    leitura(QStringLiteral("numeroCRO"));
    return contadorFalso(cro);
}

Money ImpressoraFiscalFalsa::grandeTotal() const
{
    leitura(QStringLiteral("grandeTotal"));
    return gt;
}

Money ImpressoraFiscalFalsa::vendaBruta() const
{
    leitura(QStringLiteral("vendaBruta"));
    return bruta;
}

QDateTime ImpressoraFiscalFalsa::dataHora() const
{
    leitura(QStringLiteral("dataHora"));
    return relogio;
}

QDate ImpressoraFiscalFalsa::dataMovimento() const
{
    leitura(QStringLiteral("dataMovimento"));
    return movimento;
}

std::vector<pos::AliquotaECF> ImpressoraFiscalFalsa::aliquotas() const
{
    leitura(QStringLiteral("aliquotas"));
    return taxas;
}

Money ImpressoraFiscalFalsa::totalSubstituicaoTributaria() const
{
    leitura(QStringLiteral("totalSubstituicaoTributaria"));
    return totalF;
}

Money ImpressoraFiscalFalsa::totalIsencao() const
{
    leitura(QStringLiteral("totalIsencao"));
    return totalI;
}

Money ImpressoraFiscalFalsa::totalNaoTributado() const
{
    leitura(QStringLiteral("totalNaoTributado"));
    return totalN;
}

Money ImpressoraFiscalFalsa::totalDescontos() const
{
    leitura(QStringLiteral("totalDescontos"));
    return totalDesc;
}

Money ImpressoraFiscalFalsa::totalAcrescimos() const
{
    leitura(QStringLiteral("totalAcrescimos"));
    return totalAcresc;
}

Money ImpressoraFiscalFalsa::totalCancelamentos() const
{
    leitura(QStringLiteral("totalCancelamentos"));
    return totalCanc;
}

Money ImpressoraFiscalFalsa::totalNaoFiscal() const
{
    leitura(QStringLiteral("totalNaoFiscal"));
    return totalNF;
}

// Finds the rate a sale refers to, or null when the code holds no number or no rate of type T has
// that percentage. The pointer goes into `taxas`, so it must not be kept across adicionaAliquota,
// which may move the elements.
pos::AliquotaECF *ImpressoraFiscalFalsa::aliquotaDoCodigo(const QString &codigo)
{
    // "18 T", "18,00 T", "T18": the ICMS rate of that percentage.
    QString numero = codigo.trimmed().toUpper();
    numero.remove(QLatin1Char('T'));
    const std::optional<Money> aliquota = Money::parse(numero.trimmed());
    if (!aliquota)
        return nullptr;
    for (pos::AliquotaECF &taxa : taxas)
        if (taxa.tipo == QLatin1Char('T') && taxa.aliquota == *aliquota)
            return &taxa;
    return nullptr;
}

// Adds to the total the code belongs to; a negative value takes a sale back out, as CancelaCupom
// does. An unknown code changes nothing, so VendeItem checks the code before it gets here.
void ImpressoraFiscalFalsa::soma(const QString &aliquota, Money valor)
{
    const QString codigo = aliquota.trimmed().toUpper();
    if (codigo == QLatin1String("FF"))
        totalF += valor;
    else if (codigo == QLatin1String("II"))
        totalI += valor;
    else if (codigo == QLatin1String("NN"))
        totalN += valor;
    else if (pos::AliquotaECF *taxa = aliquotaDoCodigo(codigo))
        taxa->total += valor;
}

void ImpressoraFiscalFalsa::IdentificaConsumidor(const QString &documento, const QString &nome,
                                                 const QString &endereco)
{
    comando(QStringLiteral("IdentificaConsumidor"), {}, documento);
    consumidor = documento + QLatin1Char('|') + nome + QLatin1Char('|') + endereco;
}

void ImpressoraFiscalFalsa::AbreCupom()
{
    // The event comes before the command, so whatever its handler sends is logged ahead of
    // AbreCupom, and it is raised even if the opening is then refused. An inactive printer raises
    // nothing.
    if (ativaAgora && OnAntesAbreCupom)
        OnAntesAbreCupom();
    comando(QStringLiteral("AbreCupom"), {EstadoECF::Livre});
    ++coo;
    ++ccf;
    estadoAtual = EstadoECF::Venda;
    // The previous receipt's items are kept until now, because CancelaCupom can still cancel a
    // receipt that is already closed.
    itensCupom_.clear();
    descontoCupom_ = Money();
    cupomAberto_ = true;
}

void ImpressoraFiscalFalsa::VendeItem(const QString &codigo, const QString &descricao, const QString &aliquota,
                                      Quantity quantidade, Money valorUnitario, Money desconto,
                                      const QString &unidade)
{
    Q_UNUSED(codigo);
    Q_UNUSED(descricao);
    Q_UNUSED(unidade);
    comando(QStringLiteral("VendeItem"), {EstadoECF::Venda}, aliquota);
    const QString codigoAliquota = aliquota.trimmed().toUpper();
    const bool fixa = codigoAliquota == QLatin1String("FF") || codigoAliquota == QLatin1String("II")
                      || codigoAliquota == QLatin1String("NN");
    // Checked after the command is logged but before any total moves, so a rate that was not
    // programmed leaves no trace in the totals.
    if (!fixa && !aliquotaDoCodigo(codigoAliquota))
        recusaFalsa(QStringLiteral("Alíquota não programada: ") + aliquota);
    // The product is rounded to cents before the discount comes off: 1.5 at 2.35 is 3.525, rounded
    // to 3.53, and a discount of 0.10 leaves 3.43.
    const Money valor = valorUnitario.multiplied(quantidade, Rounding::HalfAwayFromZero)
                            .rounded(2, Rounding::HalfAwayFromZero)
                        - desconto;
    soma(codigoAliquota, valor);
    gt += valor;
    bruta += valor;
    // Kept with its code, so that a cancellation can take the same value out of the same total.
    itensCupom_.emplace_back(codigoAliquota, valor);
}

void ImpressoraFiscalFalsa::SubtotalizaCupom(Money descontoAcrescimo, const QString &mensagem)
{
    Q_UNUSED(mensagem);
    comando(QStringLiteral("SubtotalizaCupom"), {EstadoECF::Venda}, descontoAcrescimo.format(2));
    descontoCupom_ = descontoAcrescimo;
    // The sign tells the two apart: -2.00 raises the discounts by 2.00, and 2.00 raises the
    // surcharges. Zero changes neither.
    if (descontoAcrescimo < Money())
        totalDesc -= descontoAcrescimo;
    else
        totalAcresc += descontoAcrescimo;
    // From here on no item can be sold and no second subtotal made until another receipt is
    // opened.
    estadoAtual = EstadoECF::Pagamento;
}

void ImpressoraFiscalFalsa::EfetuaPagamento(const QString &formaPagamento, Money valor, const QString &observacao,
                                            bool vinculado)
{
    Q_UNUSED(observacao);
    Q_UNUSED(vinculado);
    // The state stays at Pagamento, so several payments may follow one another. The amounts are
    // only logged, not added up, and FechaCupom does not compare them with the sale.
    comando(QStringLiteral("EfetuaPagamento"), {EstadoECF::Pagamento}, formaPagamento + QLatin1Char(' ')
                                                                          + valor.format(2));
}

void ImpressoraFiscalFalsa::FechaCupom(const QString &observacao)
{
    comando(QStringLiteral("FechaCupom"), {EstadoECF::Pagamento});
    mensagemFechamento = observacao;
    estadoAtual = EstadoECF::Livre;
    cupomAberto_ = false;
}

void ImpressoraFiscalFalsa::CancelaCupom()
{
    // Livre is accepted too, for cancelling the last receipt after it was closed.
    comando(QStringLiteral("CancelaCupom"), {EstadoECF::Venda, EstadoECF::Pagamento, EstadoECF::Livre});
    for (const auto &[aliquota, valor] : itensCupom_) {
        // The value leaves its rate's total and enters the cancellations, while `gt` and `bruta`
        // keep it: a cancelled sale of 10.00 still counts in both.
        soma(aliquota, -valor);
        totalCanc += valor;
    }
    // Emptied so that a second cancellation does not subtract the same items again.
    itensCupom_.clear();
    // The cancellation is a document of its own and takes a COO number, but no new CCF.
    ++coo;
    estadoAtual = EstadoECF::Livre;
    cupomAberto_ = false;
}

void ImpressoraFiscalFalsa::AbreNaoFiscal(const QString &documento)
{
    comando(QStringLiteral("AbreNaoFiscal"), {EstadoECF::Livre}, documento);
    ++coo;
    ++gnf;
    estadoAtual = EstadoECF::NaoFiscal;
}

void ImpressoraFiscalFalsa::RegistraItemNaoFiscal(const QString &totalizador, Money valor,
                                                  const QString &observacao)
{
    Q_UNUSED(observacao);
    comando(QStringLiteral("RegistraItemNaoFiscal"), {EstadoECF::NaoFiscal}, totalizador);
    totalNF += valor;
}

void ImpressoraFiscalFalsa::SubtotalizaNaoFiscal(Money descontoAcrescimo, const QString &mensagem)
{
    Q_UNUSED(mensagem);
    comando(QStringLiteral("SubtotalizaNaoFiscal"), {EstadoECF::NaoFiscal}, descontoAcrescimo.format(2));
}

void ImpressoraFiscalFalsa::EfetuaPagamentoNaoFiscal(const QString &formaPagamento, Money valor,
                                                     const QString &observacao)
{
    Q_UNUSED(observacao);
    comando(QStringLiteral("EfetuaPagamentoNaoFiscal"), {EstadoECF::NaoFiscal},
            formaPagamento + QLatin1Char(' ') + valor.format(2));
}

void ImpressoraFiscalFalsa::FechaNaoFiscal(const QString &observacao)
{
    Q_UNUSED(observacao);
    comando(QStringLiteral("FechaNaoFiscal"), {EstadoECF::NaoFiscal});
    estadoAtual = EstadoECF::Livre;
}

void ImpressoraFiscalFalsa::CancelaNaoFiscal()
{
    comando(QStringLiteral("CancelaNaoFiscal"), {EstadoECF::NaoFiscal, EstadoECF::Livre});
    // A document still open already took its numbers in AbreNaoFiscal, so cancelling it takes no
    // more.
    if (estadoAtual == EstadoECF::Livre) {
        // The last one: a document of its own.
        ++coo;
        ++gnf;
    }
    estadoAtual = EstadoECF::Livre;
}

void ImpressoraFiscalFalsa::NaoFiscalCompleto(const QString &totalizador, Money valor,
                                              const QString &formaPagamento, const QString &observacao)
{
    Q_UNUSED(formaPagamento);
    Q_UNUSED(observacao);
    // Does the whole document in one command, so the state never leaves Livre and no closing call
    // follows.
    comando(QStringLiteral("NaoFiscalCompleto"), {EstadoECF::Livre}, totalizador);
    ++coo;
    ++gnf;
    totalNF += valor;
}

void ImpressoraFiscalFalsa::AbreRelatorioGerencial(int indice)
{
    comando(QStringLiteral("AbreRelatorioGerencial"), {EstadoECF::Livre}, QString::number(indice));
    ++coo;
    ++gnf;
    ++crg;
    // Linked receipts use this same state, so FechaRelatorio closes either kind of document.
    estadoAtual = EstadoECF::Relatorio;
}

void ImpressoraFiscalFalsa::LinhaRelatorioGerencial(const QString &linhas)
{
    comando(QStringLiteral("LinhaRelatorioGerencial"), {EstadoECF::Relatorio});
    relatorio << linhas;
}

void ImpressoraFiscalFalsa::RelatorioGerencial(const QStringList &linhas, int vias)
{
    comando(QStringLiteral("RelatorioGerencial"), {EstadoECF::Livre}, QString::number(vias));
    relatorio << linhas;
    // However many copies `vias` asks for, the report counts as one document.
    ++coo;
    ++gnf;
    ++crg;
}

void ImpressoraFiscalFalsa::AbreCupomVinculado(const QString &coo, const QString &formaPagamento, Money valor)
{
    comando(QStringLiteral("AbreCupomVinculado"), {EstadoECF::Livre},
            coo + QLatin1Char(' ') + formaPagamento + QLatin1Char(' ') + valor.format(2));
    // The parameter `coo`, the number of the receipt being linked to, hides the counter of the
    // same name, hence `this->`.
    ++this->coo;
    ++gnf;
    ++cdc;
    estadoAtual = EstadoECF::Relatorio;
}

void ImpressoraFiscalFalsa::LinhaCupomVinculado(const QString &linhas)
{
    Q_UNUSED(linhas);
    comando(QStringLiteral("LinhaCupomVinculado"), {EstadoECF::Relatorio});
}

void ImpressoraFiscalFalsa::FechaRelatorio()
{
    comando(QStringLiteral("FechaRelatorio"), {EstadoECF::Relatorio});
    estadoAtual = EstadoECF::Livre;
}

void ImpressoraFiscalFalsa::PulaLinhas(int linhas)
{
    // No state is required: paper can be fed in the middle of a document, as it can be cut.
    comando(QStringLiteral("PulaLinhas"), {}, QString::number(linhas));
}

void ImpressoraFiscalFalsa::CortaPapel()
{
    comando(QStringLiteral("CortaPapel"));
}

void ImpressoraFiscalFalsa::LeituraX()
{
    comando(QStringLiteral("LeituraX"), {EstadoECF::Livre, EstadoECF::RequerX});
    ++coo;
    ++gnf;
    // Also the way out of RequerX, the state in which the printer takes no sale until this reading
    // is made.
    estadoAtual = EstadoECF::Livre;
}

void ImpressoraFiscalFalsa::ReducaoZ(const QDateTime &dataHora)
{
    Q_UNUSED(dataHora);
    comando(QStringLiteral("ReducaoZ"), {EstadoECF::Livre, EstadoECF::RequerZ});
    ++coo;
    ++crz;
    for (pos::AliquotaECF &taxa : taxas)
        taxa.total = Money();
    // The day's totals return to zero, but `gt` is left out because it runs on from day to day.
    totalF = totalI = totalN = totalDesc = totalAcresc = totalCanc = totalNF = bruta = Money();
    // Commands that name a required state are refused from here on, since none of them lists
    // Bloqueada; a test that goes on to another day sets `estadoAtual` itself.
    estadoAtual = EstadoECF::Bloqueada;
}

} // namespace dolvero::test

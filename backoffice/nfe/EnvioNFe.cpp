/*
 * Sends the marked notes to the NF-e services and records what becomes of each one. The entry
 * point, envia, first settles what earlier sends left without a result (recupera), then numbers,
 * signs and validates the marked notes in one transaction (numera) and sends them as a batch
 * (enviaLote). Each protocol that comes back ends in autoriza or recusa, which write the note's
 * row. Numbers, XML and receipt are committed before the network step that depends on them, so an
 * interrupted send can be taken up later by receipt or by key. The object's datasets share its
 * single transaction, begun and confirmed step by step.
 */
#include "backoffice/nfe/EnvioNFe.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/nfe/AssinaturaXml.h"
#include "backoffice/nfe/CertificadosDigitais.h"
#include "backoffice/nfe/ConsultasEnvioNFe.h"
#include "backoffice/nfe/ErroNFe.h"
#include "backoffice/nfe/GeradorNFe.h"
#include "backoffice/nfe/ValidacaoNFe.h"
#include "common/configuracao/IniFile.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/fb/FbError.h"
#include "common/rede/ErroRede.h"

#include <QDir>
#include <QRandomGenerator>

#include <map>
#include <utility>

namespace dolvero::retaguarda {

namespace {

const QString NadaSelecionadoNFe = QStringLiteral("Nenhuma nota fiscal foi selecionada!!!");
const QString FalhaEnvioNFe = QStringLiteral("Falha ao enviar a Nota Fiscal Eletrônica!!!");
const QString SucessoEnvioNFe = QStringLiteral("Lote enviado com sucesso!!!");
// The homologation services of São Paulo.
const QString ServicosHomologacaoSP = QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/ws/");

// The rows keep the key as the XML's Id, with "NFe" in front, while protocols are matched by the
// bare key. "NFe3526..." gives "3526..."; a text without the prefix comes back as it is.
QString chaveDoId(const QString &chaveNFe)
{
    return chaveNFe.startsWith(QLatin1String("NFe")) ? chaveNFe.mid(3) : chaveNFe;
}

std::function<RecursosNFe(const QString &)> fabricaPadraoNFe()
{
    return [](const QString &pasta) { return RecursosNFe::doPrograma(pasta); };
}

} // namespace

// Only the ini file is read here: the certificate and the transport are functions, run when a send
// first needs them. A missing certificate therefore shows up at that moment and not when the
// resources are put together.
RecursosNFe RecursosNFe::doPrograma(const QString &pastaPrograma)
{
    const IniFile ini(QDir(pastaPrograma).filePath(QStringLiteral("dolvero.ini")));
    const QString base = ini.readString(QStringLiteral("NFe"), QStringLiteral("Servicos"), QString()).trimmed();
    const QString arquivoCA = ini.readString(QStringLiteral("NFe"), QStringLiteral("ArquivoCA"), QString()).trimmed();
    RecursosNFe r;
    // A missing entry and a blank one go the same way, to the homologation addresses. The list
    // fills the address structure by position, so its order must follow that of the structure's
    // fields.
    if (base.isEmpty()) {
        // The names of São Paulo's services.
        r.enderecos = {ServicosHomologacaoSP + QStringLiteral("NFeAutorizacao4.asmx"),
                       ServicosHomologacaoSP + QStringLiteral("NFeRetAutorizacao4.asmx"),
                       ServicosHomologacaoSP + QStringLiteral("NFeStatusServico4.asmx"),
                       ServicosHomologacaoSP + QStringLiteral("NFeConsultaProtocolo4.asmx"),
                       ServicosHomologacaoSP + QStringLiteral("NFeRecepcaoEvento4.asmx"),
                       ServicosHomologacaoSP + QStringLiteral("CadConsultaCadastro4.asmx")};
    } else {
        r.enderecos = EnderecosNFe::naBase(base);
    }
    r.pastaEsquemas = ValidacaoNFe::pastaDoPrograma(pastaPrograma);
    const QString pastaCertificados = PastaCertificados::pastaDoPrograma(pastaPrograma);
    // The folder is captured by value, as the function is called long after this one has returned;
    // the same holds for arquivoCA below.
    r.certificado = [pastaCertificados](const QString &numeroSerie) {
        return PastaCertificados(pastaCertificados).certificado(numeroSerie).certificado;
    };
    r.transporte = [arquivoCA](const CertificadoCliente &certificado) -> std::unique_ptr<TransporteNFe> {
        OpcoesHttps opcoes;
        opcoes.tls.arquivoCA = arquivoCA;
        opcoes.tls.certificado = certificado;
        return std::make_unique<TransporteHttpsNFe>(opcoes);
    };
    r.espera = std::make_shared<EsperaComEventos>();
    r.relogio = [] { return QDateTime::currentDateTime(); };
    return r;
}

// Returns a reference, so assigning to it replaces the factory for the whole process and every
// later paraFormularios uses the new one. The static is made at the first call, which keeps it
// independent of the order in which globals are initialised.
std::function<RecursosNFe(const QString &)> &RecursosNFe::fabrica()
{
    static std::function<RecursosNFe(const QString &)> atual = fabricaPadraoNFe();
    return atual;
}

RecursosNFe RecursosNFe::paraFormularios(const QString &pastaPrograma)
{
    return fabrica()(pastaPrograma);
}

// A note that already has its number and its key, filled by numera from the marked rows or by
// recupera from the pending ones. The xml is the text that is sent and later joined to the
// protocol, so it must stay as it was signed; recibo is empty in notes just numbered.
struct EnvioNFe::NotaNumerada
{
    qint64 sequencial = 0;
    qint64 numero = 0;
    QString chave; // 44 digits
    QString nome;
    QString email;
    QByteArray xml; // signed
    QString recibo;
};

EnvioNFe::EnvioNFe(TDatacliente &dm, RecursosNFe recursos)
    : dm_(dm), recursos_(std::move(recursos)),
      transacao_(std::make_unique<Transacao>(dm.IBDolvero, QStringLiteral("IBTEnvioNFe"),
                                             fb::TransactionOptions::readWrite(), false))
{
    // Every dataset gets dono_ as its owner and transacao_ as its transaction; the members are
    // plain pointers that own nothing.
    const auto cria = [&](const DefinicaoConsulta &definicao) { return &dm.cria(definicao, dono_, *transacao_); };
    travaPadrao_ = cria(consultas::QTravaPadraoNFe);
    maiores_ = cria(consultas::QMaioresNFe);
    marcadas_ = cria(consultas::QNotasMarcadasNFe);
    itens_ = cria(consultas::QItensEnvioNFe);
    numera_ = cria(consultas::QNumeraNFe);
    ultima_ = cria(consultas::QUltimaNFe);
    recibo_ = cria(consultas::QReciboNFe);
    autoriza_ = cria(consultas::QAutorizaNFe);
    recusa_ = cria(consultas::QRecusaNFe);
    pendentes_ = cria(consultas::QPendentesNFe);
    devolve_ = cria(consultas::QDevolveNFe);
}

EnvioNFe::~EnvioNFe()
{
    // The datasets go before their transaction.
    const auto filhos = dono_.children();
    // The list is a copy because a QObject takes itself off its parent's list when deleted, which
    // would change the list while it is being walked.
    qDeleteAll(filhos);
}

// The observer is optional. A new batch that goes through reports "numeradas", "lote enviado",
// "recibo gravado" and "resultado recebido", in this order, each one after the work it names is
// done.
void EnvioNFe::passo(const QString &nome)
{
    if (aoPasso)
        aoPasso(nome);
}

void EnvioNFe::registra(const QString &linha)
{
    if (aoRegistrar)
        aoRegistrar(linha);
}

// Loaded at the first call and kept, so the notes are signed with the same certificate that the
// transport is opened with.
const CertificadoCliente &EnvioNFe::certificado()
{
    if (!certificado_)
        certificado_ = recursos_.certificado(dm_.valorPadrao(QStringLiteral("NUMEROSERIECERTIFICADO")));
    return *certificado_;
}

// Built at the first call, and the transport before the services, which work through it. Whatever
// certificado() or the transport factory throws comes out of here, so each first use of the
// services can fail that way.
ServicosNFe &EnvioNFe::servicos()
{
    if (!servicos_) {
        transporte_ = recursos_.transporte(certificado());
        servicos_ = std::make_unique<ServicosNFe>(recursos_.enderecos, *transporte_, *recursos_.espera);
        servicos_->aoRegistrar = [this](const QString &linha) { registra(linha); };
        // Looks at aoMudarStatus when the status changes, not now, so the callback may be set or
        // replaced after the services exist.
        servicos_->aoMudarStatus = [this](StatusNFe status) {
            if (aoMudarStatus)
                aoMudarStatus(status);
        };
    }
    return *servicos_;
}

// Gives one command a transaction of its own, confirmed at once: the outcome of one note stays
// recorded even if the next one fails. The parameters must be set beforehand, and the callers here
// have no other transaction of the object open.
void EnvioNFe::executaSo(Consulta &comando)
{
    TransacaoExplicita emCurso = transacao_->inicia();
    comando.executa();
    emCurso.confirma();
}

int EnvioNFe::pendentes()
{
    TransacaoExplicita emCurso = transacao_->inicia();
    // Closed before it is opened so that the rows are read anew in this transaction; the count is
    // taken while the dataset is still open.
    pendentes_->fecha();
    pendentes_->abre();
    const int quantos = pendentes_->quantidade();
    pendentes_->fecha();
    emCurso.confirma();
    return quantos;
}

// The company's state is stored by its letters and the service is asked by numeric code, hence the
// conversion.
RetornoNFe EnvioNFe::status()
{
    return servicos().status(QString::number(codigoUF(dm_.valorPadrao(QStringLiteral("ESTADO")))));
}

// Goes by the batch and not by key, since one receipt answers for all the notes sent together.
void EnvioNFe::gravaRecibo(qint64 lote, const QString &recibo)
{
    recibo_->parametro(QStringLiteral("LOTE"), lote);
    recibo_->parametro(QStringLiteral("RECIBO"), recibo);
    executaSo(*recibo_);
}

// Joins the signed note and its protocol into the procNFe, stores it and only then adds the note
// to autorizadas. A note in that list is therefore already committed, and carries the same XML
// that was stored.
void EnvioNFe::autoriza(const NotaNumerada &nota, const ProtocoloNFe &protocolo, ResultadoEnvioNFe &resultado)
{
    const QByteArray proc = ServicosNFe::procNFe(nota.xml, protocolo.xml);
    autoriza_->parametro(QStringLiteral("CHAVE"), QStringLiteral("NFe") + nota.chave);
    autoriza_->parametro(QStringLiteral("PROTOCOLO"), protocolo.nProt);
    autoriza_->parametro(QStringLiteral("XML"), QString::fromUtf8(proc));
    executaSo(*autoriza_);
    resultado.autorizadas.push_back({nota.sequencial, nota.numero, nota.chave, nota.nome, nota.email, proc});
    // The three texts enter through a single arg call, which replaces them in one pass; chained
    // calls would take a "%4" inside xMotivo for a marker.
    resultado.resposta << QStringLiteral("NF-e %1: %2 - %3 (Protocolo: %4)")
                              .arg(nota.numero)
                              .arg(protocolo.cStat, protocolo.xMotivo, protocolo.nProt);
    registra(QStringLiteral("NF-e %1 autorizada, protocolo %2").arg(nota.numero).arg(protocolo.nProt));
}

// Of the protocol only the code and the reason are used, and only in the messages. That lets
// enviaLote pass one put together from the refusal of a whole batch.
void EnvioNFe::recusa(const NotaNumerada &nota, const ProtocoloNFe &protocolo, ResultadoEnvioNFe &resultado)
{
    recusa_->parametro(QStringLiteral("CHAVE"), QStringLiteral("NFe") + nota.chave);
    executaSo(*recusa_);
    resultado.resposta << QStringLiteral("NF-e %1: %2 - %3").arg(nota.numero).arg(protocolo.cStat, protocolo.xMotivo);
    registra(QStringLiteral("NF-e %1 recusada: %2 - %3").arg(nota.numero).arg(protocolo.cStat, protocolo.xMotivo));
}

// Pairs protocols and notes by key. A protocol of an unknown key is passed over, and a note
// without a protocol is left as it is: with notes A and B and a protocol for A alone, A is
// settled, B is untouched and the result is still true. False means that no note was written.
bool EnvioNFe::registraResultado(const RetornoRecibo &retorno, const std::vector<NotaNumerada> &notas,
                                 ResultadoEnvioNFe &resultado)
{
    resultado.xmlResposta = retorno.xml;
    if (retorno.cStat != QLatin1String("104"))
        return false;
    for (const ProtocoloNFe &protocolo : retorno.protocolos)
        for (const NotaNumerada &nota : notas)
            if (nota.chave == protocolo.chave) {
                if (protocolo.autorizado())
                    autoriza(nota, protocolo, resultado);
                else
                    recusa(nota, protocolo, resultado);
            }
    return true;
}

// Numbers all the marked notes or none: an error in generating, signing or validating any of them
// leaves before the confirmation, and the numbers already written to rows are undone. With nothing
// marked the situation stays Nada. The output arguments are meaningful only when it returns
// Processado.
ResultadoEnvioNFe EnvioNFe::numera(std::vector<NotaNumerada> &notas, qint64 &lote, qint64 &primeiro, qint64 &ultimo)
{
    using namespace colunas;
    ResultadoEnvioNFe resultado;
    // Taken before the transaction begins, so a certificate that cannot be had ends the numbering
    // before a row is read or written. The clock is also read once, giving the whole batch one
    // moment.
    const CertificadoCliente &assinante = certificado();
    const ValidacaoNFe validacao(recursos_.pastaEsquemas);
    const QDateTime agora = recursos_.relogio();

    TransacaoExplicita emCurso = transacao_->inicia();
    travaPadrao_->fecha();
    travaPadrao_->abre();
    const fb::Row padrao = *travaPadrao_->linhaAtual();
    travaPadrao_->fecha();
    maiores_->fecha();
    maiores_->abre();
    const fb::Row maiores = *maiores_->linhaAtual();
    maiores_->fecha();
    marcadas_->fecha();
    marcadas_->abre();
    const std::vector<fb::Row> linhas = marcadas_->linhas();
    marcadas_->fecha();
    if (linhas.empty())
        return resultado; // rolled back: nothing held
    // The counter and the highest number found may differ, and the greater one rules: with 120 in
    // one and 118 in the other, the first new note gets 121. Nulls count as 0, so an empty base
    // starts at note 1 and batch 1.
    const qint64 ultimaDada = std::max<qint64>(padrao.integer(QTravaPadraoNFe::UltimaNFeGerada).value_or(0),
                                               maiores.integer(QMaioresNFe::Numero).value_or(0));
    lote = maiores.integer(QMaioresNFe::Lote).value_or(0) + 1;
    primeiro = ultimaDada + 1;

    EmitenteNFe emitente;
    emitente.cnpj = padrao.string(QTravaPadraoNFe::CGC);
    emitente.inscricaoEstadual = padrao.string(QTravaPadraoNFe::InscricaoEstadual);
    emitente.razaoSocial = padrao.string(QTravaPadraoNFe::RazaoSocial);
    emitente.fantasia = padrao.string(QTravaPadraoNFe::Nome);
    emitente.telefone = padrao.string(QTravaPadraoNFe::Telefone);
    emitente.cep = padrao.string(QTravaPadraoNFe::CEP);
    emitente.endereco = padrao.string(QTravaPadraoNFe::Endereco);
    emitente.numero = padrao.string(QTravaPadraoNFe::Numero);
    emitente.complemento = padrao.string(QTravaPadraoNFe::Complemento);
    emitente.bairro = padrao.string(QTravaPadraoNFe::Bairro);
    emitente.codigoMunicipio = padrao.integer(QTravaPadraoNFe::CodigoMunicipio).value_or(0);
    emitente.cidade = padrao.string(QTravaPadraoNFe::Cidade);
    emitente.uf = padrao.string(QTravaPadraoNFe::Estado).trimmed().toUpper();

    QList<QByteArray> documentos;
    qint64 numero = ultimaDada;
    for (const fb::Row &linha : linhas) {
        NotaEmissaoNFe nota;
        nota.naturezaOperacao = linha.string(QNotasMarcadasNFe::DescricaoTipo);
        nota.serie = linha.string(QNotasMarcadasNFe::SerieNotaFiscal);
        nota.numero = ++numero;
        // Draws from 0 to 99999998 and draws again when the code equals the last eight digits of
        // the number: note 1500 never gets 1500 as its code.
        do
            nota.codigoNumerico = int(QRandomGenerator::global()->bounded(99999999));
        while (nota.codigoNumerico == nota.numero % 100000000);
        // The order matters: the date of leaving falls back on the date of issue, which itself
        // falls back on today.
        nota.dataEmissao = linha.date(QNotasMarcadasNFe::DataEmissao).value_or(agora.date());
        nota.dataSaida = linha.date(QNotasMarcadasNFe::Data).value_or(nota.dataEmissao);
        nota.momentoNumeracao = agora;
        nota.natureza = linha.string(QNotasMarcadasNFe::Natureza);
        nota.tipoVenda = linha.string(QNotasMarcadasNFe::TipoVenda);
        nota.finalidade = linha.string(QNotasMarcadasNFe::FinalidadeNFe);
        nota.enquadramento = linha.string(QNotasMarcadasNFe::EnquadramentoNFe);
        nota.cpfCnpj = linha.string(QNotasMarcadasNFe::CPFCNPJ);
        nota.nome = linha.string(QNotasMarcadasNFe::Nome);
        nota.inscricaoEstadual = linha.string(QNotasMarcadasNFe::InscricaoEstadual);
        nota.endereco = linha.string(QNotasMarcadasNFe::Endereco);
        nota.numeroEndereco = linha.string(QNotasMarcadasNFe::EnderNumero);
        nota.complemento = linha.string(QNotasMarcadasNFe::EnderComplemento);
        nota.bairro = linha.string(QNotasMarcadasNFe::Bairro);
        nota.codigoMunicipio = linha.string(QNotasMarcadasNFe::CodCidadeIBGE);
        nota.cidade = linha.string(QNotasMarcadasNFe::Cidade);
        nota.uf = linha.string(QNotasMarcadasNFe::Estado);
        nota.cep = linha.string(QNotasMarcadasNFe::CEP);
        nota.telefone = linha.string(QNotasMarcadasNFe::Telefone);
        nota.email = linha.string(QNotasMarcadasNFe::Email);
        nota.baseCalculoIcms = linha.money(QNotasMarcadasNFe::BaseCalculoICMSNota).value_or(Money());
        nota.valorIcms = linha.money(QNotasMarcadasNFe::ValorICMSNota).value_or(Money());
        nota.totalGeral = linha.money(QNotasMarcadasNFe::TotalGeralNota).value_or(Money());
        nota.frete = linha.money(QNotasMarcadasNFe::FreteNota).value_or(Money());
        nota.seguro = linha.money(QNotasMarcadasNFe::SegurosNota).value_or(Money());
        nota.outros = linha.money(QNotasMarcadasNFe::OutrosNota).value_or(Money());
        // A null column leaves the default of the structure in place instead of turning into 0.
        if (const auto frete = linha.integer(QNotasMarcadasNFe::TipoFrete))
            nota.tipoFrete = int(*frete);
        nota.informacoesAdicionais = linha.string(QNotasMarcadasNFe::InformacoesAdicionais);
        const qint64 sequencial = *linha.integer(QNotasMarcadasNFe::Sequencial);
        // One dataset serves all the notes, so it is closed, given the new note and opened again
        // on each turn.
        itens_->fecha();
        itens_->parametro(QStringLiteral("SEQNOTAFISCAL"), sequencial);
        itens_->abre();
        for (const fb::Row &i : itens_->linhas()) {
            ItemEmissaoNFe item;
            item.item = int(i.integer(QItensEnvioNFe::Item).value_or(0));
            item.codigo = i.string(QItensEnvioNFe::CodigoProduto);
            item.produto = i.string(QItensEnvioNFe::Produto);
            item.ncm = i.string(QItensEnvioNFe::NCM);
            item.cfop = int(i.integer(QItensEnvioNFe::CFOP).value_or(0));
            item.unidade = i.string(QItensEnvioNFe::Unidade);
            item.quantidade = i.quantity(QItensEnvioNFe::Quantidade).value_or(Quantity());
            item.precoCusto = i.money(QItensEnvioNFe::PrecoCusto).value_or(Money());
            item.subtotal = i.money(QItensEnvioNFe::Subtotal).value_or(Money());
            item.desconto = i.money(QItensEnvioNFe::Desconto).value_or(Money());
            item.total = i.money(QItensEnvioNFe::Total).value_or(Money());
            item.seguro = i.money(QItensEnvioNFe::Seguro).value_or(Money());
            item.frete = i.money(QItensEnvioNFe::Frete).value_or(Money());
            item.outros = i.money(QItensEnvioNFe::Outros).value_or(Money());
            item.aliquota = i.money(QItensEnvioNFe::Aliquota).value_or(Money());
            // Two columns with similar names: BaseCalculo fills reducao, while the amount of the
            // base comes from BC on the next line.
            item.reducao = i.money(QItensEnvioNFe::BaseCalculo).value_or(Money());
            item.bc = i.money(QItensEnvioNFe::BC).value_or(Money());
            item.icms = i.money(QItensEnvioNFe::ICMS).value_or(Money());
            item.cst = i.string(QItensEnvioNFe::CST);
            item.lote = i.string(QItensEnvioNFe::Lote);
            item.loteFabricacao = i.date(QItensEnvioNFe::LoteFab);
            item.loteValidade = i.date(QItensEnvioNFe::LoteVal);
            nota.itens.push_back(item);
        }
        itens_->fecha();

        const DocumentoNFe documento = geraNFe(emitente, nota);
        // Signed first and validated afterwards, because the schema is applied to the text as it
        // will be sent. The second argument is the Id that the signature refers to, the key with
        // its prefix.
        const QByteArray assinado = assinaXml(documento.xml, QStringLiteral("NFe") + documento.chave, assinante);
        validacao.valida(assinado, ValidacaoNFe::EsquemaNFe);
        numera_->parametro(QStringLiteral("SEQUENCIAL"), sequencial);
        numera_->parametro(QStringLiteral("NUMERO"), nota.numero);
        numera_->parametro(QStringLiteral("XML"), QString::fromUtf8(assinado));
        numera_->parametro(QStringLiteral("CHAVE"), QStringLiteral("NFe") + documento.chave);
        numera_->parametro(QStringLiteral("LOTE"), lote);
        numera_->executa();
        // Keeps the very text written to the row, so a resend by recupera, which reads it back
        // from there, carries the same number, key and signature.
        notas.push_back({sequencial, nota.numero, documento.chave, nota.nome, nota.email, assinado, {}});
        documentos << assinado;
    }
    // The batch is checked as a whole too, still before the confirmation: if its envelope is not
    // accepted, no note keeps a number.
    validacao.valida(ServicosNFe::montaLote(QString::number(lote), documentos), ValidacaoNFe::EsquemaLote);
    ultimo = numero;
    // The counter moves in the same transaction as the notes, which devolveNumeros relies on when
    // it compares the two.
    ultima_->parametro(QStringLiteral("NUMERO"), ultimo);
    ultima_->executa();
    emCurso.confirma();
    registra(QStringLiteral("Lote %1: notas %2 a %3 numeradas").arg(lote).arg(primeiro).arg(ultimo));
    resultado.situacao = ResultadoEnvioNFe::Situacao::Processado;
    return resultado;
}

// Undoes the numbering of a batch that never left. It reads the counter and the highest number
// again, in a new transaction, because numera has confirmed its own and another send may have
// numbered notes since.
void EnvioNFe::devolveNumeros(qint64 lote, qint64 primeiro, qint64 ultimo, ResultadoEnvioNFe &resultado)
{
    using namespace colunas;
    TransacaoExplicita emCurso = transacao_->inicia();
    travaPadrao_->fecha();
    travaPadrao_->abre();
    const qint64 ultimaDada = travaPadrao_->linhaAtual()->integer(QTravaPadraoNFe::UltimaNFeGerada).value_or(0);
    travaPadrao_->fecha();
    maiores_->fecha();
    maiores_->abre();
    const qint64 maior = maiores_->linhaAtual()->integer(QMaioresNFe::Numero).value_or(0);
    maiores_->fecha();
    // Both must still be the batch's last number. For notes 121 to 123, a 124 given meanwhile
    // stops the return: setting the counter back would leave a hole below 124. Leaving here
    // confirms nothing.
    if (ultimaDada != ultimo || maior != ultimo)
        return; // numbers given since: the notes keep theirs, asked about at the next send
    devolve_->parametro(QStringLiteral("LOTE"), lote);
    devolve_->executa();
    // Back to the number before the batch: for 121 to 123 the counter returns to 120, and the next
    // numbering starts at 121 again.
    ultima_->parametro(QStringLiteral("NUMERO"), primeiro - 1);
    ultima_->executa();
    emCurso.confirma();
    resultado.resposta << QStringLiteral("O lote %1 não foi enviado: as notas voltaram sem número.").arg(lote);
}

// Expects notes whose numbers and XML are already committed. A network error while handing over
// the batch is dealt with here; one while waiting for the result passes to the caller, with the
// receipt already stored. A primeiro of 0 marks a resend, whose numbers are never given back.
void EnvioNFe::enviaLote(qint64 lote, const std::vector<NotaNumerada> &notas, qint64 primeiro, qint64 ultimo,
                         ResultadoEnvioNFe &resultado)
{
    QList<QByteArray> documentos;
    for (const NotaNumerada &nota : notas)
        documentos << nota.xml;
    RetornoAutorizacao envio;
    try {
        envio = servicos().autoriza(QString::number(lote), documentos);
    } catch (const ErroRede &erro) {
        resultado.situacao = ResultadoEnvioNFe::Situacao::Falhou;
        resultado.mensagem = FalhaEnvioNFe;
        resultado.resposta << erro.motivo();
        // Only when nothing went out can the numbers be taken back. If part of the batch may have
        // arrived, the service might authorise those keys, so the notes keep them and recupera
        // asks later.
        if (erro.nadaEnviado() && primeiro > 0)
            devolveNumeros(lote, primeiro, ultimo, resultado);
        return;
    }
    passo(QStringLiteral("lote enviado"));
    resultado.xmlResposta = envio.xml;
    resultado.resposta << QString() << QStringLiteral("Envio NFe") << QStringLiteral("Ambiente: ") + envio.tpAmb
                       << QStringLiteral("Versão Aplicativo: ") + envio.verAplic
                       << QStringLiteral("Status: ") + envio.cStat << QStringLiteral("UF: ") + envio.cUF
                       << QStringLiteral("Motivo: ") + envio.xMotivo << QStringLiteral("cMsg: ") + envio.cMsg
                       << QStringLiteral("xMsg: ") + envio.xMsg << QStringLiteral("Recibo: ") + envio.nRec;
    // The result can only be asked for by receipt, so the way on needs both the accepted status
    // and a receipt number.
    if (envio.cStat != QLatin1String("103") || envio.nRec.isEmpty()) {
        // The batch was refused whole: none of its notes was taken.
        for (const NotaNumerada &nota : notas)
            recusa(nota, ProtocoloNFe{nota.chave, {}, envio.cStat, envio.xMotivo, {}, {}}, resultado);
        resultado.situacao = ResultadoEnvioNFe::Situacao::Falhou;
        resultado.mensagem = FalhaEnvioNFe;
        return;
    }
    // Stored before the wait, which may be long or be cut short: with the receipt in the rows, the
    // next recupera can ask for this batch instead of going note by note.
    gravaRecibo(lote, envio.nRec);
    passo(QStringLiteral("recibo gravado"));
    const RetornoRecibo retorno = servicos().aguardaResultado(envio.nRec);
    passo(QStringLiteral("resultado recebido"));
    // Nothing was written to the notes in this case.
    if (!registraResultado(retorno, notas, resultado)) {
        resultado.situacao = ResultadoEnvioNFe::Situacao::Falhou;
        resultado.mensagem = FalhaEnvioNFe;
        resultado.resposta << QStringLiteral("Resultado do lote: %1 - %2").arg(retorno.cStat, retorno.xMotivo);
        return;
    }
    // Processado tells that the batch was processed, not that its notes were authorised: refusals
    // appear in resposta, authorisations in autorizadas.
    resultado.situacao = ResultadoEnvioNFe::Situacao::Processado;
    resultado.mensagem = SucessoEnvioNFe;
}

// Settles each pending batch in up to three steps: the result by receipt, then each note still
// open by its key, then a resend of those the service does not know. Every outcome is committed as
// it arrives, so an error midway, which passes to envia, loses none of those already recorded.
// With nothing pending it returns Nada.
ResultadoEnvioNFe EnvioNFe::recupera()
{
    using namespace colunas;
    ResultadoEnvioNFe resultado;
    std::map<qint64, std::vector<NotaNumerada>> lotes;
    {
        // The rows are copied out and the transaction confirmed inside this block, so none stays
        // open during the network calls that follow.
        TransacaoExplicita emCurso = transacao_->inicia();
        pendentes_->fecha();
        pendentes_->abre();
        for (const fb::Row &linha : pendentes_->linhas())
            lotes[linha.integer(QPendentesNFe::LoteNFe).value_or(0)].push_back(
                {*linha.integer(QPendentesNFe::Sequencial), linha.integer(QPendentesNFe::NumeroNotaFiscal).value_or(0),
                 chaveDoId(linha.string(QPendentesNFe::ChaveNFe)), linha.string(QPendentesNFe::Nome),
                 linha.string(QPendentesNFe::Email), linha.string(QPendentesNFe::XmlNFe).toUtf8(),
                 linha.string(QPendentesNFe::Recibo)});
        pendentes_->fecha();
        emCurso.confirma();
    }
    if (lotes.empty())
        return resultado;
    registra(QStringLiteral("Consultando as notas enviadas sem resultado"));
    resultado.situacao = ResultadoEnvioNFe::Situacao::Processado;
    for (auto &[lote, notas] : lotes) {
        std::vector<NotaNumerada> semResultado = notas;
        // Any note of the batch would do, as gravaRecibo writes the receipt by batch.
        const QString recibo = notas.front().recibo;
        if (!recibo.isEmpty()) {
            const RetornoRecibo retorno = servicos().consultaRecibo(recibo);
            // The service still has the batch in hand, so its notes are neither asked about by key
            // nor resent. Marking the failure also makes envia hold back new notes.
            if (retorno.emProcessamento()) {
                resultado.resposta << QStringLiteral("Lote %1: %2 - %3").arg(lote).arg(retorno.cStat, retorno.xMotivo);
                resultado.situacao = ResultadoEnvioNFe::Situacao::Falhou;
                continue;
            }
            // Takes off the notes that got a protocol. When the receipt brings no result for the
            // batch, none is taken off and all are asked about by key.
            if (registraResultado(retorno, notas, resultado))
                std::erase_if(semResultado, [&](const NotaNumerada &nota) {
                    return std::any_of(retorno.protocolos.begin(), retorno.protocolos.end(),
                                       [&](const ProtocoloNFe &p) { return p.chave == nota.chave; });
                });
        }
        std::vector<NotaNumerada> reenviar;
        for (const NotaNumerada &nota : semResultado) {
            // Say the receipt settled 121 but not 122 and 123: if 122 turns out authorised it is
            // stored, and if 123 is unknown to the service it is resent alone under the same batch
            // number. A refusal is recorded only when its protocol has a number; any other answer
            // writes nothing and counts as a failure, so the note is not resent on a doubtful
            // reply.
            const RetornoConsultaProtocolo consulta = servicos().consultaProtocolo(nota.chave);
            if (consulta.protocolo && consulta.protocolo->autorizado())
                autoriza(nota, *consulta.protocolo, resultado);
            else if (consulta.naoConsta())
                reenviar.push_back(nota);
            else if (consulta.protocolo && !consulta.protocolo->nProt.isEmpty())
                recusa(nota, *consulta.protocolo, resultado);
            else {
                resultado.resposta << QStringLiteral("NF-e %1: %2 - %3").arg(nota.numero).arg(consulta.cStat, consulta.xMotivo);
                resultado.situacao = ResultadoEnvioNFe::Situacao::Falhou;
            }
        }
        if (!reenviar.empty()) {
            // A result of its own, because enviaLote sets the situation outright and would cover
            // the failure of an earlier batch with Processado.
            ResultadoEnvioNFe envio;
            enviaLote(lote, reenviar, 0, 0, envio);
            resultado.resposta << envio.resposta;
            resultado.xmlResposta = envio.xmlResposta;
            resultado.autorizadas.insert(resultado.autorizadas.end(), envio.autorizadas.begin(), envio.autorizadas.end());
            if (envio.situacao != ResultadoEnvioNFe::Situacao::Processado)
                resultado.situacao = ResultadoEnvioNFe::Situacao::Falhou;
        }
    }
    resultado.mensagem = resultado.situacao == ResultadoEnvioNFe::Situacao::Processado ? SucessoEnvioNFe : FalhaEnvioNFe;
    return resultado;
}

// Nothing new is numbered until recupera ends without failure. Errors of the network and of the
// NF-e become part of the result; others, such as those of the database, pass on.
ResultadoEnvioNFe EnvioNFe::envia()
{
    ResultadoEnvioNFe resultado;
    try {
        resultado = recupera();
    } catch (const ErroRede &erro) {
        resultado.situacao = ResultadoEnvioNFe::Situacao::Falhou;
        resultado.resposta << erro.motivo();
    } catch (const ErroNFe &erro) {
        resultado.situacao = ResultadoEnvioNFe::Situacao::Falhou;
        resultado.resposta << erro.motivo();
    }
    if (resultado.situacao == ResultadoEnvioNFe::Situacao::Falhou) {
        // What is pending is asked about first: nothing new goes meanwhile.
        resultado.mensagem = FalhaEnvioNFe;
        return resultado;
    }

    std::vector<NotaNumerada> notas;
    qint64 lote = 0;
    qint64 primeiro = 0;
    qint64 ultimo = 0;
    try {
        const ResultadoEnvioNFe numeracao = numera(notas, lote, primeiro, ultimo);
        // With nothing marked, the answer is that of recupera. Its own message stays if it settled
        // something, and the notice that nothing was selected appears only when there was nothing
        // pending either.
        if (numeracao.situacao == ResultadoEnvioNFe::Situacao::Nada) {
            if (resultado.situacao == ResultadoEnvioNFe::Situacao::Nada)
                resultado.mensagem = NadaSelecionadoNFe;
            return resultado;
        }
    } catch (const ErroNFe &erro) {
        // An error out of numera means that no number was kept, hence Recusado and not Falhou. The
        // notes that recupera authorised just before are still handed over, since their rows are
        // already written.
        return {ResultadoEnvioNFe::Situacao::Recusado, erro.motivo(), {erro.motivo()}, {}, resultado.autorizadas};
    } catch (const ErroRede &erro) {
        return {ResultadoEnvioNFe::Situacao::Recusado, erro.motivo(), {erro.motivo()}, {}, resultado.autorizadas};
    }
    passo(QStringLiteral("numeradas"));
    ResultadoEnvioNFe envio;
    // Carried over before the send, so they reach the caller even if it fails; enviaLote only
    // appends to the list.
    envio.autorizadas = resultado.autorizadas;
    try {
        enviaLote(lote, notas, primeiro, ultimo, envio);
    } catch (const ErroRede &erro) {
        // By now the numbers are committed and stay with the notes, whose fate is asked about at
        // the next send.
        envio.situacao = ResultadoEnvioNFe::Situacao::Falhou;
        envio.mensagem = FalhaEnvioNFe;
        envio.resposta << erro.motivo();
    } catch (const ErroNFe &erro) {
        envio.situacao = ResultadoEnvioNFe::Situacao::Falhou;
        envio.mensagem = FalhaEnvioNFe;
        envio.resposta << erro.motivo();
    }
    envio.resposta = resultado.resposta + envio.resposta;
    return envio;
}

void apagaNotasNFe(TDatacliente &dm)
{
    // Declared first so that it is destroyed last: the query it owns is still there when emCurso
    // ends.
    QObject dono;
    Consulta &apaga = dm.cria(consultas::QApagaNFe, dono);
    TransacaoExplicita emCurso = dm.IniciarTransacao(apaga);
    dm.FinalizarTransacao(apaga, true, true);
}

} // namespace dolvero::retaguarda

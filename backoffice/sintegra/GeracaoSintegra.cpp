/*
 * Turns a request (a month, an optional stock date, an amendment flag) into the month's Sintegra
 * text file. gera() checks the request, then hands it to an Execucao, which reads through one
 * snapshot transaction and writes the record types in a fixed order. A row goes from its query
 * through the text conversions to the library's RegistroNN function, and the line that returns
 * goes through escreveLinha() to the file. The invoice and sale records leave two flags behind
 * that registro88() reads, so they must run before it. A refusal or a failed write is thrown as
 * Parada, which gera() turns into a message and a result.
 */
#include "backoffice/sintegra/GeracaoSintegra.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/sintegra/ConsultasSintegra.h"
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "common/configuracao/GravaArquivo.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/documentos/ValidaDocumento.h"
#include "common/texto/TextLayout.h"

#include <QDir>
#include <QObject>

#include <optional>

namespace dolvero::retaguarda {

const QString GeracaoSintegra::DataInvalida = QStringLiteral("Data Inválida!!!");
const QString GeracaoSintegra::Sucesso = QStringLiteral("Arquivo gerado com sucesso!!!");

namespace {

// Serves both to read the dates of the request and to write those of the records, so a change here
// touches both.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// What stops the run: the text to show.
struct Parada
{
    QString mensagem;
};

// The rate x 100 as an integer, rounded half away from zero.
std::int64_t aliquotaVezesCem(const fb::Value &aliquota)
{
    const std::optional<Money> valor = fb::toMoney(aliquota);
    // A rate without a value counts as 0, so a 'T' item still gets a numeric code.
    if (!valor)
        return 0;
    return valor->toScaled(2, Rounding::HalfAwayFromZero);
}

} // namespace

// The text form in which the records take a column: a timestamp loses its time of day and becomes
// dd/MM/yyyy, a null becomes empty text, and other values go through fb::toText.
QString textoSintegra(const fb::Value &valor)
{
    if (const auto *momento = std::get_if<QDateTime>(&valor))
        return momento->date().toString(FormatoData);
    return fb::toText(valor).value_or(QString());
}

// Keeps the last six characters: "1234567" gives "234567", while "123" stays as it is, without
// padding. Numbers a million apart come out equal, which is why nota() shows the stored number in
// a refusal.
QString ConverteNumeroNota(const QString &numero)
{
    return numero.size() <= 6 ? numero : numero.right(6);
}

// A blank registration, or "isento" in whatever case, gives ISENTO. Another is first formatted by
// the rules of its state and only then reduced by ExtraiNumero; the state is trimmed and put in
// capitals for that lookup.
QString InscricaoEnviada(const QString &inscricao, const QString &uf)
{
    const QString registro = text::trimBlanks(inscricao);
    if (registro.isEmpty() || registro.compare(u"ISENTO", Qt::CaseInsensitive) == 0)
        return QStringLiteral("ISENTO");
    return text::ExtraiNumero(documentos::formataInscricaoEstadual(registro, text::trimBlanks(uf).toUpper()));
}

// Maps a totalizer or tax kind to the code the type 60 records take: 'F', 'I' and 'N' stay, 'C'
// gives CANC, 'D' gives DESC, and 'T' gives its rate x 100 in four digits, so 18% is 1800 and 7%
// is 0700. The rate is ignored for the other kinds.
QString SituacaoTributaria(const QString &tipo, const fb::Value &aliquota)
{
    const QString codigo = text::trimBlanks(tipo);
    if (codigo == u"F" || codigo == u"I" || codigo == u"N")
        return codigo;
    if (codigo == u"C")
        return QStringLiteral("CANC");
    if (codigo == u"D")
        return QStringLiteral("DESC");
    if (codigo == u"T")
        return text::Preenchezerosnumerointeiro(aliquotaVezesCem(aliquota), 4);
    // An unknown kind goes on as empty text; nothing stops here.
    return QString();
}

// March 2024 gives SINTEGRA_032024.TXT, so a second run for the same month aims at the same name.
QString GeracaoSintegra::nomeArquivo(const QDate &inicio)
{
    return QStringLiteral("SINTEGRA_") + inicio.toString(QStringLiteral("MMyyyy")) + QStringLiteral(".TXT");
}

// One run: the datasets over a snapshot of the database, the file being
// written and what the records met so far.
class GeracaoSintegra::Execucao
{
public:
    // Takes the path from geracao.arquivo_, which gera() must therefore set first. inicio must be
    // the first of the month: a month later less a day is then its last day, 01/02/2024 giving
    // 29/02/2024.
    Execucao(GeracaoSintegra &geracao, const QDate &inicio, std::optional<QDate> estoque, bool retificacao)
        : geracao_(geracao)
        , dm_(geracao.dm_)
        , IBTSintegra(dm_.IBDolvero, QStringLiteral("IBTSintegra"), fb::TransactionOptions::snapshotReading(), true)
        , arquivo_(geracao.arquivo_)
        , inicio_(inicio)
        , fim_(inicio.addMonths(1).addDays(-1))
        , estoque_(estoque)
        , retificacao_(retificacao)
    {
    }

    void escreve()
    {
        // Held until the end of the run, so that all the queries read the same snapshot and the
        // totals agree with the records even while others change the database.
        TransacaoExplicita leitura = IBTSintegra.inicia();
        // Read before the file is opened: without a company the run stops with no file begun.
        leEmpresa();
        if (!arquivo_.abre())
            throw Parada{falhaGravacao()};
        // Registro90() is given nothing but an index, so its totals rest on what the library
        // gathered from the earlier calls. The records must therefore be made between this call
        // and Finaliza_SIntegra(), with type 90 last.
        Inicia_SIntegra();
        registro10();
        registro11();
        registro50();
        registro53();
        registro54();
        registros60();
        registro60R();
        registro61();
        registro61R();
        if (estoque_)
            registro74();
        registro75();
        registro88();
        registro90();
        Finaliza_SIntegra();
        // Reached only when every record was written; a Parada thrown earlier skips it.
        if (!arquivo_.confirma())
            throw Parada{falhaGravacao()};
        leitura.confirma();
    }

private:
    // The dataset belongs to dono_, so the reference stays good for the whole run and callers
    // neither keep nor delete it.
    Consulta &consulta(const DefinicaoConsulta &definicao)
    {
        return dm_.cria(definicao, dono_, IBTSintegra);
    }

    // Sets the two dates but does not open the query, so that a caller can still add a parameter,
    // as registro75() does.
    Consulta &doPeriodo(const DefinicaoConsulta &definicao)
    {
        Consulta &q = consulta(definicao);
        q.parametro(QStringLiteral("DATAINICIAL"), inicio_);
        q.parametro(QStringLiteral("DATAFINAL"), fim_);
        return q;
    }

    static QString texto(const fb::Row &linha, const QString &coluna) { return textoSintegra(linha[coluna]); }

    QString empresa(const QString &coluna) const { return texto(empresa_, coluna); }

    void leEmpresa()
    {
        Consulta &q = consulta(consultas::TBEmpresaSintegra);
        q.abre();
        if (!q.linhaAtual())
            throw Parada{QStringLiteral("Os dados da empresa não estão cadastrados!!!")};
        // Copied, because records 10, 11, 74 and 88 use the row long after the query is closed.
        empresa_ = *q.linhaAtual();
        q.fecha();
    }

    // A new step: its status and its gauge from 0 (to the rows of its
    // query once the first one came: linha()).
    void passo(const QString &tipo, int total = 0)
    {
        if (geracao_.status)
            geracao_.status(QStringLiteral("Gerando o Registro Tipo ") + tipo);
        // Besides resetting the gauge, the 0 is how linha() recognises the first row of the step.
        feitas_ = 0;
        total_ = total;
        aviso();
    }

    void aviso()
    {
        if (geracao_.progresso)
            geracao_.progresso(feitas_, total_);
    }

    // Called after a row is dealt with, and linha() before it; the other way round linha() would
    // never find the count at 0 and the total would stay unknown.
    void avanca()
    {
        ++feitas_;
        aviso();
    }

    // A row of the step's query: the first one tells how many there are.
    void linha(const fb::Row &r)
    {
        if (feitas_ == 0) {
            // Each row carries the same count, so one read is enough. A null count leaves the
            // total at 0.
            total_ = int(fb::toInteger(r[colunas::LinhasSintegra]).value_or(0));
            aviso();
        }
    }

    // Writes the library's line, or stops with its refusal (the text from
    // its fifth character, and what the line was of).
    void escreveLinha(const QString &resultado, const QString &deQue = {})
    {
        // A leading '-' marks a refusal, and it and the three characters after it are not shown:
        // "-123abc" would give "abc".
        if (resultado.startsWith(u'-')) {
            const QString motivo = resultado.mid(4);
            throw Parada{deQue.isEmpty() ? motivo : motivo + u'\n' + deQue};
        }
        // Latin-1 gives one byte per character, so the columns stay where the library put them:
        // "SAÍDA" takes five bytes, where UTF-8 would take six. The line end is written
        // explicitly, as the library's line is tested and written without one.
        if (!arquivo_.escreve(resultado.toLatin1()) || !arquivo_.escreve("\r\n"))
            throw Parada{falhaGravacao()};
    }

    QString falhaGravacao() const
    {
        // Both texts go into one arg() call, which replaces the marks in a single pass, so a path
        // that itself holds "%2" is not altered.
        return QStringLiteral("Falha ao gravar o arquivo %1!!!\n%2")
            .arg(QDir::toNativeSeparators(arquivo_.caminho()), arquivo_.erro());
    }

    // The invoice of a row, for a refusal: its number as stored and its party.
    static QString nota(const fb::Row &linha, const QString &numero, const QString &nome, const QString &documento)
    {
        // A party without a name is shown by its document instead.
        QString parte = text::trimBlanks(texto(linha, nome));
        if (parte.isEmpty())
            parte = texto(linha, documento);
        return QStringLiteral("Nota fiscal %1 de %2").arg(texto(linha, numero), parte);
    }

    QString mesAno() const { return inicio_.toString(QStringLiteral("MM/yyyy")); }

    // There is no query here, so the gauge has the fixed total 1. Unlike the other records, this
    // one takes its dates without slashes, as ddMMyyyy. The last argument is "2" for an amendment
    // and "1" otherwise.
    void registro10()
    {
        namespace c = colunas::TBEmpresaSintegra;
        passo(QStringLiteral("10"), 1);
        escreveLinha(Registro10(empresa(c::CGC), InscricaoEnviada(empresa(c::InscricaoEstadual), empresa(c::Estado)),
                                empresa(c::RazaoSocial), empresa(c::Cidade), empresa(c::Estado), empresa(c::Fax),
                                inicio_.toString(QStringLiteral("ddMMyyyy")), fim_.toString(QStringLiteral("ddMMyyyy")),
                                QStringLiteral("3"), QStringLiteral("3"),
                                retificacao_ ? QStringLiteral("2") : QStringLiteral("1")));
        avanca();
    }

    void registro11()
    {
        namespace c = colunas::TBEmpresaSintegra;
        passo(QStringLiteral("11"), 1);
        escreveLinha(Registro11(empresa(c::Endereco), empresa(c::Numero), empresa(c::Complemento), empresa(c::Bairro),
                                empresa(c::CEP), empresa(c::Contato), empresa(c::Telefone)));
        avanca();
    }

    // One line per row of the query, so an invoice with two CFOP or rate groups gives two lines
    // with the same number.
    void registro50()
    {
        namespace c = colunas::TBRegistro50;
        Consulta &q = doPeriodo(consultas::TBRegistro50);
        passo(QStringLiteral("50"));
        q.percorre([this](const fb::Row &r) {
            // NATUREZA 'E' marks the month as having entries, and anything else as having exits.
            // Cancelled invoices count too, since CANCELADA is not looked at. registro88() reads
            // the result.
            linha(r);
            (texto(r, c::Natureza) == u"E" ? entradas_ : saidas_) = true;
            escreveLinha(Registro50(texto(r, c::CPFCNPJ), InscricaoEnviada(texto(r, c::InscricaoEstadual), texto(r, c::Estado)),
                                    texto(r, c::Data), texto(r, c::Estado), texto(r, c::Modelo), texto(r, c::Serie),
                                    ConverteNumeroNota(texto(r, c::Numero)), texto(r, c::CFOP), texto(r, c::Emissao),
                                    texto(r, c::Totalizacao), texto(r, c::BaseCalculo), texto(r, c::ValorICMS),
                                    texto(r, c::IsentaNaoTributadas), texto(r, c::Outras), texto(r, c::Aliquota),
                                    texto(r, c::Cancelada)),
                         nota(r, c::Numero, c::Nome, c::CPFCNPJ));
            avanca();
        });
    }

    void registro53()
    {
        namespace c = colunas::TBRegistro53;
        Consulta &q = doPeriodo(consultas::TBRegistro53);
        passo(QStringLiteral("53"));
        q.percorre([this](const fb::Row &r) {
            linha(r);
            escreveLinha(Registro53(texto(r, c::CPFCNPJ), InscricaoEnviada(texto(r, c::InscricaoEstadual), texto(r, c::Estado)),
                                    texto(r, c::Data), texto(r, c::Estado), texto(r, c::Modelo), texto(r, c::Serie),
                                    ConverteNumeroNota(texto(r, c::Numero)), texto(r, c::CFOP), texto(r, c::Emissao),
                                    texto(r, c::BaseCalculoICMSST), texto(r, c::ValorICMSST),
                                    texto(r, c::DespesasAcessorias), texto(r, c::Situacao), QString()),
                         nota(r, c::Numero, c::Nome, c::CPFCNPJ));
            avanca();
        });
    }

    // Freight, insurance and the other charges need no special case: the query already delivers
    // them as items 991, 992 and 999, after the real items of their invoice.
    void registro54()
    {
        namespace c = colunas::TBRegistro54;
        Consulta &q = doPeriodo(consultas::TBRegistro54);
        passo(QStringLiteral("54"));
        q.percorre([this](const fb::Row &r) {
            linha(r);
            escreveLinha(Registro54(texto(r, c::CPFCNPJ), texto(r, c::Modelo), texto(r, c::Serie),
                                    ConverteNumeroNota(texto(r, c::Numero)), texto(r, c::CFOP), texto(r, c::CST),
                                    texto(r, c::Item), texto(r, c::CodigoProduto), texto(r, c::Quantidade),
                                    texto(r, c::ValorTotal), texto(r, c::Desconto), texto(r, c::BaseCalculoICMS),
                                    texto(r, c::BaseCalculoICMSST), texto(r, c::IPI), texto(r, c::Aliquota)),
                         nota(r, c::Numero, c::Nome, c::CPFCNPJ));
            avanca();
        });
    }

    // 60M of each Z-reduction, each followed by its 60A, 60D and 60I.
    void registros60()
    {
        namespace m = colunas::TBRegistro60M;
        // The four datasets are created once; the three inner ones are run again for each
        // Z-reduction with new parameters.
        Consulta &reducoes = doPeriodo(consultas::TBRegistro60M);
        Consulta &totalizadores = consulta(consultas::TBRegistro60A);
        Consulta &porProduto = consulta(consultas::TBRegistro60D);
        Consulta &itens = consulta(consultas::TBRegistro60I);
        passo(QStringLiteral("60M, 60A, 60D, 60I"));
        reducoes.percorre([&](const fb::Row &r) {
            linha(r);
            escreveLinha(Registro60M(texto(r, m::DataMovimento), texto(r, m::NumeroSerieECF), texto(r, m::NumeroCaixa),
                                     QStringLiteral("2D"), texto(r, m::COOInicial), texto(r, m::COO), texto(r, m::CRZ),
                                     texto(r, m::CRO), texto(r, m::VendaBruta), texto(r, m::TotalizadorGeral)));
            // Must come before the inner queries run, or they would read the day and printer of
            // the previous reduction. The values are passed as the row holds them, not as text, so
            // the date needs no conversion.
            for (Consulta *q : {&totalizadores, &porProduto, &itens}) {
                q->parametro(QStringLiteral("DATAMOVIMENTO"), r[m::DataMovimento]);
                q->parametro(QStringLiteral("NUMEROSERIEECF"), r[m::NumeroSerieECF]);
            }
            totalizadores.percorre([this](const fb::Row &t) {
                namespace a = colunas::TBRegistro60A;
                escreveLinha(Registro60A(texto(t, a::DataMovimento), texto(t, a::NumeroSerieECF),
                                         SituacaoTributaria(texto(t, a::TipoTotalizador), t[a::Aliquota]),
                                         texto(t, a::ValorAcumulado)));
                // Reports without advancing: LINHAS counts the reductions alone, so with 30 of
                // them the gauge takes 30 steps however many inner lines are written. The caller
                // is still called for each line.
                aviso();
            });
            porProduto.percorre([this](const fb::Row &p) {
                namespace d = colunas::TBRegistro60D;
                // A checkout sale is an exit, so a month with sales but no outgoing invoice gets
                // no "no exits" line.
                saidas_ = true;
                escreveLinha(Registro60D(texto(p, d::DataMovimento), texto(p, d::NumeroSerieECF),
                                         texto(p, d::CodigoProduto), texto(p, d::Quantidade), texto(p, d::ValorTotal),
                                         texto(p, d::BaseCalculoICMS),
                                         SituacaoTributaria(texto(p, d::Tributacao), p[d::Aliquota]),
                                         texto(p, d::ValorICMS)));
                aviso();
            });
            itens.percorre([this](const fb::Row &i) {
                namespace d = colunas::TBRegistro60D;
                // These are the items behind the 60D sums, in COO and item order; they set no
                // flag, as the 60D loop has already dealt with it.
                escreveLinha(Registro60I(texto(i, d::DataMovimento), texto(i, d::NumeroSerieECF), QStringLiteral("2D"),
                                         texto(i, d::COO), texto(i, d::NumeroItem), texto(i, d::CodigoProduto),
                                         texto(i, d::Quantidade), texto(i, d::ValorTotal), texto(i, d::BaseCalculoICMS),
                                         SituacaoTributaria(texto(i, d::Tributacao), i[d::Aliquota]),
                                         texto(i, d::ValorICMS)));
                aviso();
            });
            avanca();
        });
    }

    // Shares the column names of 60D. The record is for the whole month, so it takes mesAno()
    // instead of a date, and the printer does not appear.
    void registro60R()
    {
        namespace d = colunas::TBRegistro60D;
        Consulta &q = doPeriodo(consultas::TBRegistro60R);
        passo(QStringLiteral("60R"));
        q.percorre([this](const fb::Row &r) {
            linha(r);
            escreveLinha(Registro60R(mesAno(), texto(r, d::CodigoProduto), texto(r, d::Quantidade),
                                     texto(r, d::ValorTotal), texto(r, d::BaseCalculoICMS),
                                     SituacaoTributaria(texto(r, d::Tributacao), r[d::Aliquota])));
            avanca();
        });
    }

    void registro61()
    {
        namespace c = colunas::TBRegistro61;
        Consulta &q = doPeriodo(consultas::TBRegistro61);
        passo(QStringLiteral("61"));
        q.percorre([this](const fb::Row &r) {
            linha(r);
            // The summed invoices of this type count as exits, like the checkout sales.
            saidas_ = true;
            // The arguments are positional texts, so a swap would still compile: here the exempt
            // value goes before the other value.
            escreveLinha(Registro61(QString(), QString(), texto(r, c::Data), texto(r, c::Modelo), texto(r, c::Serie),
                                    texto(r, c::Subserie), texto(r, c::NumeroInicial), texto(r, c::NumeroFinal),
                                    texto(r, c::ValorTotal), texto(r, c::BaseCalculo), texto(r, c::ValorICMS),
                                    texto(r, c::IsentaNaoTributadas), texto(r, c::Outras), texto(r, c::Aliquota),
                                    QString()));
            avanca();
        });
    }

    void registro61R()
    {
        namespace c = colunas::TBRegistro61R;
        Consulta &q = doPeriodo(consultas::TBRegistro61R);
        passo(QStringLiteral("61R"));
        q.percorre([this](const fb::Row &r) {
            linha(r);
            // The rate goes as the query gives it, not through SituacaoTributaria() as in 60R.
            escreveLinha(Registro61R(mesAno(), texto(r, c::CodigoProduto), texto(r, c::Quantidade),
                                     texto(r, c::ValorTotal), texto(r, c::BaseCalculo), texto(r, c::Aliquota)));
            avanca();
        });
    }

    // Call only with a stock date, since estoque_ is dereferenced without a test; escreve() sees
    // to that.
    void registro74()
    {
        namespace c = colunas::TBRegistro74;
        Consulta &q = consulta(consultas::TBRegistro74);
        q.parametro(QStringLiteral("DATAESTOQUE"), *estoque_);
        passo(QStringLiteral("74"));
        // The date and the company's state are the same on every line, so they are worked out
        // once, before the rows.
        const QString data = estoque_->toString(FormatoData);
        const QString uf = empresa(colunas::TBEmpresaSintegra::Estado);
        q.percorre([&](const fb::Row &r) {
            linha(r);
            escreveLinha(Registro74(data, texto(r, c::Codigo), texto(r, c::Estoque), texto(r, c::Valor),
                                    QStringLiteral("1"), QStringLiteral("00000000000000"), QString(14, u' '), uf));
            avanca();
        });
    }

    // Each product once, from its first row (the invoice before the
    // checkout before the inventory).
    void registro75()
    {
        namespace c = colunas::TBRegistro75;
        // Chosen by the same estoque_ that decides on type 74, so that the products of the
        // inventory get their type 75 as well.
        Consulta &q = doPeriodo(estoque_ ? consultas::TBRegistro75Inventario : consultas::TBRegistro75);
        // Only the inventory query has this parameter.
        if (estoque_)
            q.parametro(QStringLiteral("DATAESTOQUE"), *estoque_);
        passo(QStringLiteral("75"));
        const QString inicio = inicio_.toString(FormatoData);
        const QString fim = fim_.toString(FormatoData);
        QString ultimo;
        q.percorre([&](const fb::Row &r) {
            linha(r);
            const QString codigo = texto(r, c::CodigoProduto);
            // Only the first 14 characters tell products apart: two codes that differ from the
            // 15th on give one line. Comparing with the previous key is enough because the rows
            // come sorted by code. A blank code on the first rows equals the empty starting key
            // and gives no line.
            const QString chave = text::trimBlanks(QStringView(codigo).left(14));
            if (chave != ultimo) {
                ultimo = chave;
                escreveLinha(Registro75(inicio, fim, codigo, texto(r, c::NCM), texto(r, c::Produto),
                                        texto(r, c::Unidade), texto(r, c::AliquotaIPI), texto(r, c::AliquotaICMS),
                                        QStringLiteral("0"), QString()));
            }
            // Skipped rows advance too, as LINHAS counts them; otherwise the gauge would stop
            // short of its total.
            avanca();
        });
    }

    // The months without entries or without exits, for the states that ask
    // for it.
    void registro88()
    {
        namespace c = colunas::TBEmpresaSintegra;
        // Right only after types 50, 60 and 61 have run, since they set the flags.
        if (entradas_ && saidas_)
            return;
        // Trimmed and in capitals, because it is compared with the state codes below.
        const QString uf = text::trimBlanks(empresa(c::Estado)).toUpper();
        const QString cnpj = empresa(c::CGC);
        const QString inscricao = InscricaoEnviada(empresa(c::InscricaoEstadual), uf);
        const QString semEntradas = QStringLiteral("SEM MOVIMENTOS DE ENTRADA");
        const QString semSaidas = QStringLiteral("SEM MOVIMENTOS DE SAÍDA");
        // The two tests are independent: a month with no movement at all gives both lines. MS also
        // takes the state registration, and other states get no line.
        if (uf == u"MG") {
            if (!entradas_)
                escreveLinha(Registro88SME_MG(cnpj, semEntradas));
            if (!saidas_)
                escreveLinha(Registro88SMS_MG(cnpj, semSaidas));
        } else if (uf == u"MS") {
            if (!entradas_)
                escreveLinha(Registro88SME_MS(cnpj, inscricao, semEntradas));
            if (!saidas_)
                escreveLinha(Registro88SMS_MS(cnpj, inscricao, semSaidas));
        }
    }

    // The totals, line after line until the library has no more.
    void registro90()
    {
        passo(QStringLiteral("90"), 1);
        for (std::int32_t indice = 0;; ++indice) {
            const QString linha = Registro90(indice);
            // Here the '-' is the end of the totals and not a refusal. It must be caught before
            // escreveLinha(), which would stop the run on it.
            if (linha.startsWith(u'-'))
                break;
            escreveLinha(linha);
        }
        avanca();
    }

    GeracaoSintegra &geracao_;
    TDatacliente &dm_;
    // Declared before dono_: members are destroyed in reverse order, so the datasets are gone by
    // the time the transaction is.
    Transacao IBTSintegra;
    QObject dono_; // the datasets, which go before the transaction
    GravacaoArquivo arquivo_;
    const QDate inicio_;
    const QDate fim_;
    const std::optional<QDate> estoque_;
    const bool retificacao_;
    fb::Row empresa_;
    // Whether the month had entries and exits. They start false and are only ever set to true.
    bool entradas_ = false;
    bool saidas_ = false;
    int feitas_ = 0;
    // 0 while the step's number of rows is not yet known, and for a query without rows.
    int total_ = 0;
};

GeracaoSintegra::GeracaoSintegra(TDatacliente &dm)
    : dm_(dm)
{
}

GeracaoSintegra::~GeracaoSintegra() = default;

// The checks come first, so an invalid request returns before a file or a transaction is touched.
// mensagem_ is cleared at the start and stays empty on Gerado; each other result sets it.
GeracaoSintegra::Resultado GeracaoSintegra::gera(const PedidoSintegra &pedido)
{
    mensagem_.clear();
    // The request gives only month and year: "03/2024" is read as 01/03/2024, while "13/2024"
    // gives no valid date.
    const QDate inicio = QDate::fromString(QStringLiteral("01/") + pedido.mes, FormatoData);
    if (!inicio.isValid()) {
        mensagem_ = DataInvalida;
        return Resultado::MesInvalido;
    }
    std::optional<QDate> estoque;
    // A date of 15/08/2024 gives the stock of 31/12/2023.
    if (pedido.inventario == PedidoSintegra::Inventario::FimDoAnoAnterior) {
        // Only the year of the date counts.
        const QString texto = pedido.dataInventario.mid(6, 4);
        bool numero = false;
        const int ano = texto.toInt(&numero);
        // Exactly four characters are asked for, so a cut-off year such as "202" is refused. The
        // year must be above 1 because the calendar of QDate has no year 0.
        if (texto.size() == 4 && numero && ano > 1)
            estoque = QDate(ano - 1, 12, 31);
    } else if (pedido.inventario == PedidoSintegra::Inventario::OutraData) {
        const QDate data = QDate::fromString(pedido.dataInventario, FormatoData);
        if (data.isValid())
            estoque = data;
    }
    // Only NaoGerar may go on without a date; the two other choices stop here when theirs could
    // not be read.
    if (pedido.inventario != PedidoSintegra::Inventario::NaoGerar && !estoque) {
        mensagem_ = DataInvalida;
        return Resultado::DataInventarioInvalida;
    }
    // Must be set before the Execucao is built, as its constructor takes the path from here.
    arquivo_ = QDir(dm_.pastaPrograma()).filePath(nomeArquivo(inicio));
    Execucao execucao(*this, inicio, estoque, pedido.retificacao);
    // Only Parada becomes a message; another exception goes on to the caller.
    try {
        execucao.escreve();
    } catch (const Parada &parada) {
        mensagem_ = parada.mensagem;
        return Resultado::Parado;
    }
    return Resultado::Gerado;
}

} // namespace dolvero::retaguarda

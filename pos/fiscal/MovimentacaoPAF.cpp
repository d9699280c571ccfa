#include "pos/fiscal/MovimentacaoPAF.h"

#include "common/texto/SaleScreenText.h"
#include "pos/fiscal/AssinaturaEAD.h"
#include "pos/fiscal/DadosDesenvolvedor.h"

#include <QDir>
#include <QTime>

#include <array>

namespace dolvero::pos {

using namespace dolvero::text::salescreen;

namespace {

struct TabelaPAF
{
    QStringList colunasRegistro;
    QStringList colunasHash;
};

QStringList colunasPAF(const char *lista)
{
    return QString::fromLatin1(lista).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

const std::array<TabelaPAF, 7> &tabelasPAF()
{
    static const std::array<TabelaPAF, 7> tabelas{{
        {colunasPAF("NUMEROSERIEECF CNPJ IE MARCA MODELO MFADICIONAL NUMEROUSUARIO NUMEROCAIXA DATASOFTWAREBASICO "
                    "HORASOFTWAREBASICO VERSAOSOFTWAREBASICO NUMEROCADNACIONALECF"),
         // NUMEROCADNACIONALECF twice; MFADICIONAL is not part of it.
         colunasPAF("NUMEROSERIEECF CNPJ IE MARCA MODELO NUMEROUSUARIO NUMEROCAIXA DATASOFTWAREBASICO "
                    "HORASOFTWAREBASICO NUMEROCADNACIONALECF VERSAOSOFTWAREBASICO NUMEROCADNACIONALECF")},
        {colunasPAF("DATAMOVIMENTO NUMEROSERIEECF DATAEMISSAO HORAEMISSAO CRZ COO CRO VENDABRUTA"),
         colunasPAF("DATAMOVIMENTO NUMEROSERIEECF DATAEMISSAO HORAEMISSAO CRZ COO CRO COOINICIAL VENDABRUTA "
                    "TOTALIZADORGERAL")},
        {colunasPAF("DATAMOVIMENTO NUMEROSERIEECF TOTALIZADORPARCIAL CRZ VALORACUMULADO"),
         colunasPAF("DATAMOVIMENTO NUMEROSERIEECF TOTALIZADORPARCIAL CRZ TIPOTOTALIZADOR ALIQUOTA VALORACUMULADO")},
        {colunasPAF("DATAMOVIMENTO NUMEROSERIEECF NUMEROCONTADOR COO DATAEMISSAO SUBTOTAL DESCONTO ACRESCIMO "
                    "VALORTOTAL CUPOMCANCELADO CLIENTE DOCUMENTOCLIENTE"),
         colunasPAF("DATAMOVIMENTO NUMEROSERIEECF NUMEROCONTADOR COO DATAEMISSAO SUBTOTAL DESCONTO ACRESCIMO "
                    "VALORTOTAL CUPOMCANCELADO CLIENTE DOCUMENTOCLIENTE")},
        {colunasPAF("DATAMOVIMENTO NUMEROSERIEECF COO NUMEROCONTADOR NUMEROITEM CODIGOPRODUTO DESCRICAO QUANTIDADE "
                    "UNIDADE VALORUNITARIO DESCONTOUNITARIO VALORTOTALUNITARIO TOTALIZADORPARCIAL CUPOMTOTALIZADO "
                    "CANCELADO CUPOMCANCELADO FABRICACAOPROPRIA"),
         colunasPAF("DATAMOVIMENTO NUMEROSERIEECF COO NUMEROCONTADOR NUMEROITEM CODIGOPRODUTO DESCRICAO QUANTIDADE "
                    "UNIDADE VALORUNITARIO DESCONTO VALORTOTAL TOTALIZADORPARCIAL TRIBUTACAO ALIQUOTAICMS "
                    "VALORAPOSRATEIO CANCELADO FRACIONADO")},
        {colunasPAF("DATAMOVIMENTO NUMEROSERIEECF COO GNF CRG CDC DENOMINACAO DATAEMISSAO HORAEMISSAO"),
         colunasPAF("DATAMOVIMENTO NUMEROSERIEECF COO GNF CRG CDC DENOMINACAO DATAEMISSAO HORAEMISSAO")},
        {colunasPAF("DATAMOVIMENTO NUMEROSERIEECF COO CCF GNF MEIOPAGAMENTO VALORPAGO CANCELADO"),
         colunasPAF("DATAMOVIMENTO NUMEROSERIEECF COO CCF GNF MEIOPAGAMENTO VALORPAGO CANCELADO")},
    }};
    return tabelas;
}

const TabelaPAF &tabelaPAF(int registro)
{
    if (registro < 1 || registro > 7)
        throw std::out_of_range("registro PAF inexistente");
    return tabelasPAF()[std::size_t(registro - 1)];
}

// --- Fields of the records ---

// One record being laid out: each field is appended at its width, and a
// value that does not fit refuses the record, naming it and the field.
class LinhaPAF
{
public:
    explicit LinhaPAF(QString tipo)
        : tipo_(std::move(tipo))
    {
    }

    LinhaPAF &texto(const QString &valor, int largura)
    {
        linha_ += ajustaespaco(valor, largura);
        return *this;
    }
    LinhaPAF &literal(const QString &valor)
    {
        linha_ += valor;
        return *this;
    }
    // zeros(n): the integer left-padded with "0".
    LinhaPAF &zeros(const char *campo, std::int64_t valor, int largura)
    {
        const QString texto = Preenchezerosnumerointeiro(valor, largura);
        if (texto.size() != largura)
            recusa(campo, largura);
        linha_ += texto;
        return *this;
    }
    LinhaPAF &zeros(const fb::Row &linha, const char *campo, int largura)
    {
        return zeros(campo, linha.integer(QLatin1String(campo)).value_or(0), largura);
    }
    // amount(n, d): the value times 10^d, left-padded with "0".
    LinhaPAF &valor(const fb::Row &linha, const char *campo, int largura, int decimais)
    {
        const Money valor = linha.money(QLatin1String(campo)).value_or(Money());
        try {
            linha_ += preenchezeros(largura, decimais, valor);
        } catch (const std::exception &) {
            recusa(campo, largura);
        }
        return *this;
    }
    // digits(n): the digits of the text, left-padded with "0".
    LinhaPAF &digitos(const QString &valor, int largura)
    {
        linha_ += PreencheCaracter(ExtraiNumero(valor), largura, QLatin1Char('0'));
        return *this;
    }
    LinhaPAF &data(const fb::Row &linha, const char *campo)
    {
        const std::optional<QDate> d = linha.date(QLatin1String(campo));
        return texto(fb::isEmptyDate(d) ? QString() : d->toString(QStringLiteral("yyyyMMdd")), 8);
    }
    LinhaPAF &hora(const fb::Row &linha, const char *campo)
    {
        const fb::Value &v = linha[QLatin1String(campo)];
        const QTime *t = std::get_if<QTime>(&v);
        return texto(t && t->isValid() ? t->toString(QStringLiteral("HHmmss")) : QString(), 6);
    }

    QString fim() const { return linha_; }

private:
    [[noreturn]] void recusa(const char *campo, int largura) const
    {
        throw RegistroPAFRecusado(QStringLiteral("Registro %1: o campo %2 não cabe em %3 posições!!!")
                                      .arg(tipo_, QLatin1String(campo))
                                      .arg(largura));
    }

    QString tipo_;
    QString linha_;
};

QString flagPAF(const fb::Row &linha, const char *campo)
{
    return linha.string(QLatin1String(campo)).trimmed().toUpper();
}

LinhaPAF comCabeca(const CabecalhoPAF &cabecalho, const QString &tipo, const fb::Row &linha)
{
    LinhaPAF l(tipo);
    l.literal(cabecalho.cabeca(tipo, LinhaPAFIntegra(linha)));
    return l;
}

} // namespace

QString SelecaoMovimentacaoPAF(int registro)
{
    const TabelaPAF &tabela = tabelaPAF(registro);
    QString sql = QStringLiteral("SELECT ") + tabela.colunasRegistro.join(QStringLiteral(", "))
                  + QStringLiteral(", AUTENTIC,\n");
    bool primeira = true;
    for (const QString &coluna : tabela.colunasHash) {
        sql += (primeira ? QStringLiteral("HASH(COALESCE(") : QStringLiteral("     COALESCE(")) + coluna
               + QStringLiteral(", '') ||\n");
        primeira = false;
    }
    sql += QStringLiteral("     COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC'), '')) AS VALORHASH\n");
    sql += QStringLiteral("FROM PAFMOVIMENTACAOECFR%1").arg(registro);
    return sql;
}

const QStringList &ColunasHashPAF(int registro)
{
    return tabelaPAF(registro).colunasHash;
}

bool LinhaPAFIntegra(const fb::Row &linha)
{
    const std::optional<std::int64_t> hash = linha.integer(QStringLiteral("VALORHASH"));
    const std::optional<QString> autentic = linha.text(QStringLiteral("AUTENTIC"));
    return hash && autentic && autentic->trimmed() == QString::number(*hash);
}

CabecalhoPAF::CabecalhoPAF(const QString &serie_, const fb::Row *r1)
    : serie(serie_)
{
    const QString modelo = r1 ? r1->string(QStringLiteral("MODELO")) : QString();
    mf = ajustaespaco(r1 ? r1->string(QStringLiteral("MFADICIONAL")) : QString(), 1);
    modeloLimpo = ajustaespaco(modelo, 20, QLatin1Char(' '));
    modeloMarcado = ajustaespaco(modelo, 20, QLatin1Char('?')).replace(QLatin1Char(' '), QLatin1Char('?'));
    numeroUsuario = r1 ? r1->integer(QStringLiteral("NUMEROUSUARIO")).value_or(0) : 0;
    cadastroNacional = r1 ? r1->string(QStringLiteral("NUMEROCADNACIONALECF")).trimmed() : QString();
}

QString CabecalhoPAF::cabeca(const QString &tipo, bool integra) const
{
    LinhaPAF l(tipo);
    l.literal(tipo).texto(serie, 20).literal(mf).literal(integra ? modeloLimpo : modeloMarcado);
    l.zeros("NUMEROUSUARIO", numeroUsuario, 2);
    return l.fim();
}

QString RegistroR01(const CabecalhoPAF &cabecalho, const fb::Row *r1, const DesenvolvedorPAF &d,
                    const QDate &dataInicial, const QDate &dataFinal)
{
    const auto campo = [r1](const char *nome) { return r1 ? r1->string(QLatin1String(nome)) : QString(); };
    QString marca = campo("MARCA").toUpper();
    const qsizetype ecf = marca.indexOf(QStringLiteral("ECF"));
    if (ecf >= 0)
        marca.remove(ecf, 3);
    LinhaPAF l(QStringLiteral("R01"));
    l.literal(QStringLiteral("R01")).texto(cabecalho.serie, 20).literal(cabecalho.mf).literal(QStringLiteral("ECF-IF "));
    l.texto(marca, 20);
    l.literal(r1 && LinhaPAFIntegra(*r1) ? cabecalho.modeloLimpo : cabecalho.modeloMarcado);
    l.texto(campo("VERSAOSOFTWAREBASICO"), 10);
    if (r1)
        l.data(*r1, "DATASOFTWAREBASICO").hora(*r1, "HORASOFTWAREBASICO");
    else
        l.texto({}, 8).texto({}, 6);
    l.zeros("NUMEROCAIXA", r1 ? r1->integer(QStringLiteral("NUMEROCAIXA")).value_or(0) : 0, 3);
    l.digitos(campo("CNPJ"), 14).digitos(campo("IE"), 14);
    l.digitos(d.cnpj, 14).digitos(d.ie, 14).digitos(d.im, 14);
    l.texto(d.razaoSocial, 40).texto(d.programa, 40).texto(d.versao, 10).texto(d.md5, 32);
    l.texto(dataInicial.toString(QStringLiteral("yyyyMMdd")), 8).texto(dataFinal.toString(QStringLiteral("yyyyMMdd")), 8);
    l.literal(QStringLiteral("0107"));
    return l.fim();
}

QString RegistroR02(const CabecalhoPAF &cabecalho, const fb::Row &linha)
{
    LinhaPAF l = comCabeca(cabecalho, QStringLiteral("R02"), linha);
    l.zeros(linha, "CRZ", 6).zeros(linha, "COO", 6).zeros(linha, "CRO", 6);
    l.data(linha, "DATAMOVIMENTO").data(linha, "DATAEMISSAO").hora(linha, "HORAEMISSAO");
    l.valor(linha, "VENDABRUTA", 14, 2).literal(QStringLiteral("N"));
    return l.fim();
}

QString RegistroR03(const CabecalhoPAF &cabecalho, const fb::Row &linha)
{
    LinhaPAF l = comCabeca(cabecalho, QStringLiteral("R03"), linha);
    l.zeros(linha, "CRZ", 6);
    l.texto(linha.string(QStringLiteral("TOTALIZADORPARCIAL")).remove(QLatin1Char(',')), 7);
    l.valor(linha, "VALORACUMULADO", 13, 2);
    return l.fim();
}

QString RegistroR04(const CabecalhoPAF &cabecalho, const fb::Row &linha)
{
    const bool desconto = linha.money(QStringLiteral("DESCONTO")).value_or(Money()) != Money();
    const bool acrescimo = linha.money(QStringLiteral("ACRESCIMO")).value_or(Money()) != Money();
    LinhaPAF l = comCabeca(cabecalho, QStringLiteral("R04"), linha);
    l.zeros(linha, "NUMEROCONTADOR", 6).zeros(linha, "COO", 6).data(linha, "DATAEMISSAO");
    l.valor(linha, "SUBTOTAL", 14, 2);
    l.valor(linha, "DESCONTO", 13, 2).literal(desconto ? QStringLiteral("V") : QStringLiteral(" "));
    l.valor(linha, "ACRESCIMO", 13, 2).literal(acrescimo ? QStringLiteral("V") : QStringLiteral(" "));
    l.valor(linha, "VALORTOTAL", 14, 2);
    l.literal(flagPAF(linha, "CUPOMCANCELADO") == QLatin1String("Y") ? QStringLiteral("S") : QStringLiteral("N"));
    l.literal(Replicate(u"0", 13));
    l.literal(desconto ? QStringLiteral("D") : acrescimo ? QStringLiteral("A") : QStringLiteral(" "));
    l.texto(linha.string(QStringLiteral("CLIENTE")), 40);
    l.digitos(linha.string(QStringLiteral("DOCUMENTOCLIENTE")), 14);
    return l.fim();
}

QString RegistroR05(const CabecalhoPAF &cabecalho, const fb::Row &linha)
{
    const bool cancelado = flagPAF(linha, "CANCELADO") == QLatin1String("Y")
                           || flagPAF(linha, "CUPOMCANCELADO") == QLatin1String("Y");
    LinhaPAF l = comCabeca(cabecalho, QStringLiteral("R05"), linha);
    l.zeros(linha, "COO", 6).zeros(linha, "NUMEROCONTADOR", 6).zeros(linha, "NUMEROITEM", 3);
    l.texto(linha.string(QStringLiteral("CODIGOPRODUTO")), 14).texto(linha.string(QStringLiteral("DESCRICAO")), 100);
    l.valor(linha, "QUANTIDADE", 7, 3).texto(linha.string(QStringLiteral("UNIDADE")), 3);
    l.valor(linha, "VALORUNITARIO", 8, 2).valor(linha, "DESCONTOUNITARIO", 8, 2).literal(Replicate(u"0", 8));
    l.valor(linha, "VALORTOTALUNITARIO", 14, 2);
    l.texto(linha.string(QStringLiteral("TOTALIZADORPARCIAL")), 7);
    l.literal(cancelado ? QStringLiteral("S") : QStringLiteral("N"));
    l.literal(Replicate(u"0", 7)).literal(Replicate(u"0", 13)).literal(Replicate(u"0", 13));
    l.literal(QStringLiteral("T"));
    l.literal(flagPAF(linha, "FABRICACAOPROPRIA") == QLatin1String("Y") ? QStringLiteral("P") : QStringLiteral("T"));
    l.literal(QStringLiteral("32"));
    return l.fim();
}

QString RegistroR06(const CabecalhoPAF &cabecalho, const fb::Row &linha)
{
    LinhaPAF l = comCabeca(cabecalho, QStringLiteral("R06"), linha);
    l.zeros(linha, "COO", 6).zeros(linha, "GNF", 6).zeros(linha, "CRG", 6).zeros(linha, "CDC", 4);
    l.texto(linha.string(QStringLiteral("DENOMINACAO")), 2).data(linha, "DATAEMISSAO").hora(linha, "HORAEMISSAO");
    return l.fim();
}

QString RegistroR07(const CabecalhoPAF &cabecalho, const fb::Row &linha)
{
    LinhaPAF l = comCabeca(cabecalho, QStringLiteral("R07"), linha);
    l.zeros(linha, "COO", 6).zeros(linha, "CCF", 6).zeros(linha, "GNF", 6);
    l.texto(linha.string(QStringLiteral("MEIOPAGAMENTO")), 15).valor(linha, "VALORPAGO", 13, 2);
    l.literal(QStringLiteral("N")).literal(Replicate(u"0", 13));
    return l.fim();
}

QString NomeArquivoPAF(const QString &pasta, const QString &cadastroNacional, const QString &serie,
                       const QDate &data)
{
    const QString parteSerie = serie.size() < 15 ? PreencheCaracter(serie, 14, QLatin1Char('0')) : serie.right(14);
    return QDir(pasta).filePath(cadastroNacional + parteSerie + data.toString(QStringLiteral("ddMMyyyy"))
                                + QStringLiteral(".TXT"));
}

QString CodigoTotalizadorPAF(int indice, QChar tipo, const QString &aliquota)
{
    return PreencheCaracter(QString::number(indice), 2, QLatin1Char('0')) + tipo
           + PreencheCaracter(ExtraiNumero(aliquota), 4, QLatin1Char('0'));
}

QString RFDCalcEAD(const QString &texto)
{
    return AssinaturaEAD(texto.toLatin1(), DadosDesenvolvedor::chavePrivada());
}

} // namespace dolvero::pos

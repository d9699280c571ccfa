#pragma once

// The shop of the Sintegra file's tests: a drugstore of Belo Horizonte (MG),
// its products, invoice types, invoices and a fiscal printer's day, written
// as the programs write them (invoices through PROC_CADASTRANOTA) or, for
// the fiscal-printer tables that no program fills, by plain inserts.

#include "backoffice/sintegra/GeracaoSintegra.h"
#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"
#include "common/fb/Value.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestFiles.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <cctype>
#include <cstdint>
#include <vector>

namespace dolvero::test::sintegra {

// The file of the month of mesDoArquivoModelo(), written by hand from the
// layout, field by field.
inline constexpr const char *ArquivoModelo = "tests/backoffice/sintegra/SINTEGRA_022024.TXT";

inline QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

inline fb::Value dinheiro(const char *valor)
{
    return fb::toValue(*Money::parse(QString::fromLatin1(valor)));
}

// The products: code, name, unit, NCM, cost, rate, stock.
struct Produto
{
    const char *codigo;
    const char *nome;
    const char *unidade;
    const char *ncm;
    const char *custo;
    const char *aliquota;
    int estoque;
};

inline constexpr const char *P1 = "7891234567890"; // bought, sold on a model 02 invoice and at the checkout
inline constexpr const char *P2 = "7891000200209"; // bought with ICMS ST
inline constexpr const char *P3 = "7891000300305"; // sold at the checkout (ST)
inline constexpr const char *P4 = "7891000400401"; // held in stock only
inline constexpr const char *P5 = "7891000500507"; // sold at the checkout, taxed at rate 0
inline constexpr const char *P6 = "7891000600603"; // on an NF-e never sent

inline const std::vector<Produto> &produtos()
{
    static const std::vector<Produto> lista{
        {P1, "DIPIRONA SODICA 500MG 10 COMPRIMIDOS", "CX", "30049099", "10", "18", 0},
        {P2, "AMOXICILINA 500MG 21 CAPSULAS", "CX", "30042099", "10", "0", 0},
        {P3, "PROTETOR SOLAR FPS 30", "UN", "33049990", "5", "0", 0},
        {P4, "SORO FISIOLOGICO 500ML", "FR", "30049069", "2,5", "18", 4},
        {P5, "BALA DE GENGIBRE", "UN", "21069090", "1", "0", 0},
        {P6, "ALCOOL GEL 70 500ML", "FR", "22089000", "4", "18", 0},
    };
    return lista;
}

// Invoice types, by code.
inline constexpr int Compra = 1;          // entry of a supplier, CFOP 1102/2102, ST 1403/2403
inline constexpr int VendaConsumidor = 2; // exit of the shop, CFOP 5102/6102, ST 5405/6404
inline constexpr int SemCfop = 3;         // an entry type whose CFOPs were never filled in

// One item of an invoice as the invoice form leaves it in the work rows.
struct ItemNota
{
    const char *produto;
    const char *quantidade;
    const char *total;         // SUBTOTAL = TOTAL
    const char *tributacao;    // the product's tax text
    const char *aliquota = "0";
    const char *bc = "0";      // BC: the ICMS (or ST) base typed
    const char *cst = "000";
    const char *reducao = "0"; // BASECALCULO: the reduction of the base, in %
};

struct Nota
{
    int tipo = Compra;
    QDate data;
    const char *documento = "12.345.678/0001-95";
    const char *inscricao = "0623079040081";
    const char *nome = "DISTRIBUIDORA ALFA LTDA";
    const char *estado = "MG";
    const char *modelo = "01";
    const char *serie = "1";
    std::int64_t numero = 1;
    std::vector<ItemNota> itens;
    const char *frete = "0";
    const char *seguro = "0";
    const char *outros = "0";
    const char *baseSt = "0";
    const char *valorSt = "0";
    const char *ressarcimento = "0";
    const char *complemento = "0";
    const char *total = nullptr; // null: the items plus the charges
    const char *nfe = "N";
    const char *statusNfe = "";
};

class LojaSintegra
{
public:
    explicit LojaSintegra(const ShopDatabase &db) : db_(db) {}

    // The company, its invoice types and its products.
    void prepara(const char *estado = "MG", const char *inscricao = "0623079040081") const
    {
        db_.execute(QStringLiteral("UPDATE PADRAO SET CGC = ?, INSCRICAOESTADUAL = ?, RAZAOSOCIAL = ?, CIDADE = ?, "
                                   "ESTADO = ?, FAX = ?, ENDERECO = ?, NUMERO = ?, COMPLEMENTO = ?, BAIRRO = ?, "
                                   "CEP = ?, CONTATO = ?, TELEFONE = ?, NOME = 'DROGARIA MODELO'"),
                    {u8("11.222.333/0001-81"), u8(inscricao), u8("DROGARIA MODELO LTDA"), u8("BELO HORIZONTE"),
                     u8(estado), u8("(31) 3333-4444"), u8("RUA DA BAHIA"), u8("1148"), u8("SALA 3"), u8("CENTRO"),
                     u8("30160-011"), u8("MARIA DA SILVA"), u8("(31) 3222-1100")});
        db_.execute(QStringLiteral(
            "INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, "
            "PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO) "
            "VALUES (1, 'COMPRA', 'E', 'T', 'N', 'C', 'N', 1102, 2102, 1403, 2403)"));
        db_.execute(QStringLiteral(
            "INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, "
            "PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO) "
            "VALUES (2, 'VENDA CONSUMIDOR', 'S', 'P', 'N', 'V', 'N', 5102, 6102, 5405, 6404)"));
        db_.execute(QStringLiteral(
            "INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, "
            "PERMITIRALTERACAOPRECO) VALUES (3, 'COMPRA SEM CFOP', 'E', 'T', 'N', 'C', 'N')"));
        for (const Produto &p : produtos())
            db_.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, NCM, PRECOCUSTO, PRECOVENDA, "
                                       "ALIQUOTA, ESTOQUEATUAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {u8(p.codigo), u8(p.nome), u8(p.unidade), u8(p.ncm), dinheiro(p.custo), dinheiro(p.custo),
                         dinheiro(p.aliquota), std::int64_t(p.estoque)});
    }

    // Registers the invoice as the invoice form does (terminal 1); its
    // SEQUENCIAL.
    std::int64_t registra(const Nota &n) const
    {
        Money produtos;
        for (const ItemNota &i : n.itens) {
            const Produto *p = produto(i.produto);
            db_.execute(QStringLiteral("INSERT INTO AUXCADASTRANOTA (CAIXA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, "
                                       "FRACIONAMENTO, UNIDADE, VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, "
                                       "TRIBUTACAO, ALIQUOTA, BASECALCULO, BC, IPI, CST, IDENTIFICADO, CHECADO) "
                                       "VALUES (1, ?, ?, ?, 1, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, ?, 'SIM', 'OK')"),
                        {u8(i.produto), u8(p ? p->nome : "PRODUTO"), fb::toValue(*Quantity::parse(u8(i.quantidade))),
                         u8(p ? p->unidade : "UN"),
                         dinheiro(i.total), dinheiro(i.total), dinheiro(i.total), u8(i.tributacao),
                         dinheiro(i.aliquota), dinheiro(i.reducao), dinheiro(i.bc), u8(i.cst)});
            produtos += *Money::parse(u8(i.total));
        }
        Money total = produtos;
        for (const char *v : {n.frete, n.seguro, n.outros, n.valorSt, n.ressarcimento, n.complemento})
            total += *Money::parse(u8(v));
        db_.execute(QStringLiteral("EXECUTE PROCEDURE PROC_CADASTRANOTA(1, ?, 'V', ?, ?, ?, ?, ?, '', 0, '', '', '', "
                                   "0, ?, '', '', '', ?, ?, '', ?, ?, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, 9, '', '', "
                                   "?, ?, '', '', 1)"),
                    {std::int64_t(n.tipo), n.data, n.data, u8(n.documento), u8(n.inscricao), u8(n.nome), u8(n.estado),
                     u8(n.modelo), u8(n.serie), n.numero, fb::toValue(produtos), dinheiro(n.baseSt),
                     dinheiro(n.valorSt), dinheiro(n.seguro), dinheiro(n.frete), dinheiro(n.outros),
                     dinheiro(n.ressarcimento), dinheiro(n.complemento),
                     n.total ? dinheiro(n.total) : fb::toValue(total), u8(n.nfe), u8(n.statusNfe)});
        return *db_.query(QStringLiteral("SELECT MAX(SEQUENCIAL) AS S FROM NOTASENTRADASESAIDAS"))
                    .front()
                    .integer(QStringLiteral("S"));
    }

    // The month of the fixture: an entry with freight, an entry with ICMS ST
    // from another state, a model 02 exit and a cancelled one, one day of
    // one fiscal printer; the inventory of the product held in stock.
    void mesDoArquivoModelo() const
    {
        Nota entrada;
        entrada.data = QDate(2024, 2, 15);
        entrada.numero = 1234567;
        entrada.frete = "10";
        entrada.itens = {{P1, "10", "100", "Base de Cálculo Integral", "18", "100", "000"}};
        registra(entrada);

        Nota comSt;
        comSt.data = QDate(2024, 2, 20);
        comSt.documento = "04.252.011/0001-10";
        comSt.inscricao = "110.042.490.114";
        comSt.nome = "DISTRIBUIDORA BETA LTDA";
        comSt.estado = "SP";
        comSt.numero = 123456;
        comSt.seguro = "5,50";
        comSt.baseSt = "240";
        comSt.valorSt = "7,20";
        comSt.itens = {{P2, "20", "200", "Substituição Tributária", "18", "240", "060"}};
        registra(comSt);

        Nota consumidor;
        consumidor.tipo = VendaConsumidor;
        consumidor.data = QDate(2024, 2, 20);
        consumidor.documento = "";
        consumidor.inscricao = "";
        consumidor.nome = "CONSUMIDOR";
        consumidor.modelo = "02";
        consumidor.serie = "D";
        consumidor.numero = 1001;
        consumidor.itens = {{P1, "2", "25", "Base de Cálculo Integral", "18", "25", "000"}};
        registra(consumidor);
        consumidor.numero = 1002;
        consumidor.itens = {{P1, "1", "12,5", "Base de Cálculo Integral", "18", "12,5", "000"}};
        cancela(registra(consumidor));

        impressora();
        // The gross sale stored is not the sum of the totalizers.
        reducaoZ(QDate(2024, 2, 15), 45, "0");
        totalizador(QDate(2024, 2, 15), 45, "01T1800", "T", "18", "25");
        totalizador(QDate(2024, 2, 15), 45, "Can-T", "C", "0", "3");
        totalizador(QDate(2024, 2, 15), 45, "F1", "F", "0", "15");
        totalizador(QDate(2024, 2, 15), 45, "OPNF", nullptr, "0", "7");
        totalizador(QDate(2024, 2, 15), 45, "AT", nullptr, "0", "9");
        itemVendido(QDate(2024, 2, 15), 123, 1, P1, "12,5", "Base de Cálculo Integral", "18");
        itemVendido(QDate(2024, 2, 15), 123, 2, P3, "10", "Substituição Tributária", "0");
        itemVendido(QDate(2024, 2, 15), 124, 1, P1, "12,5", "Base de Cálculo Integral", "18");
        itemVendido(QDate(2024, 2, 15), 124, 2, P5, "5", "Base de Cálculo Integral", "0");
    }

    void cancela(std::int64_t sequencial) const
    {
        db_.execute(QStringLiteral("UPDATE NOTASENTRADASESAIDAS SET CANCELADO = 'Y' WHERE SEQUENCIAL = ?"),
                    {sequencial});
    }

    // The fiscal printer of the shop (R1).
    void impressora(const char *serie = "BE0910101000112001") const
    {
        db_.execute(QStringLiteral("INSERT INTO PAFMOVIMENTACAOECFR1 (INDICE, NUMEROSERIEECF, NUMEROCAIXA, MODELO) "
                                   "VALUES (GEN_ID(GEN_PAFMOVIMENTACAOECFR1_INDICE, 1), ?, 1, 'MP-4000 TH FI')"),
                    {u8(serie)});
    }

    // A Z-reduction (R2) of the printer; its gross sale as stored.
    void reducaoZ(const QDate &dia, int crz, const char *vendaBruta, const char *serie = "BE0910101000112001") const
    {
        db_.execute(QStringLiteral("INSERT INTO PAFMOVIMENTACAOECFR2 (INDICE, DATAMOVIMENTO, NUMEROSERIEECF, "
                                   "DATAEMISSAO, CRZ, COO, CRO, COOINICIAL, VENDABRUTA, TOTALIZADORGERAL, AUTENTIC) "
                                   "VALUES (GEN_ID(GEN_PAFMOVIMENTACAOECFR2_INDICE, 1), ?, ?, ?, ?, 250, 2, 100, ?, "
                                   "98765.43, 'A1B2C3')"),
                    {dia, u8(serie), dia, std::int64_t(crz), dinheiro(vendaBruta)});
    }

    // A totalizer (R3) of that Z-reduction.
    void totalizador(const QDate &dia, int crz, const char *nome, const char *tipo, const char *aliquota,
                     const char *valor, const char *serie = "BE0910101000112001") const
    {
        db_.execute(QStringLiteral("INSERT INTO PAFMOVIMENTACAOECFR3 (INDICE, DATAMOVIMENTO, NUMEROSERIEECF, "
                                   "TOTALIZADORPARCIAL, CRZ, TIPOTOTALIZADOR, ALIQUOTA, VALORACUMULADO, AUTENTIC) "
                                   "VALUES (GEN_ID(GEN_PAFMOVIMENTACAOECFR3_INDICE, 1), ?, ?, ?, ?, ?, ?, ?, 'D4E5')"),
                    {dia, u8(serie), u8(nome), std::int64_t(crz), tipo ? fb::Value(u8(tipo)) : fb::Value(),
                     dinheiro(aliquota), dinheiro(valor)});
    }

    // An item sold at the checkout (R5).
    void itemVendido(const QDate &dia, int coo, int item, const char *produto, const char *valor,
                     const char *tributacao, const char *aliquota, const char *serie = "BE0910101000112001") const
    {
        const Produto *p = this->produto(produto);
        db_.execute(QStringLiteral("INSERT INTO PAFMOVIMENTACAOECFR5 (INDICE, DATAMOVIMENTO, NUMEROSERIEECF, COO, "
                                   "NUMEROITEM, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, UNIDADE, VALORUNITARIO, "
                                   "VALORTOTAL, VALORAPOSRATEIO, TOTALIZADORPARCIAL, TRIBUTACAO, ALIQUOTAICMS, "
                                   "CANCELADO, AUTENTIC) VALUES (GEN_ID(GEN_PAFMOVIMENTACAOECFR5_INDICE, 1), ?, ?, ?, "
                                   "?, ?, ?, 1, ?, ?, ?, ?, 'T1', ?, ?, 'N', 'F6A7')"),
                    {dia, u8(serie), std::int64_t(coo), std::int64_t(item), u8(produto),
                     u8(p ? p->nome : "PRODUTO"), u8(p ? p->unidade : "UN"), dinheiro(valor), dinheiro(valor),
                     dinheiro(valor), u8(tributacao), dinheiro(aliquota)});
    }

    // Every row of the fiscal-printer tables, in key order, as text.
    QStringList tabelasPaf() const
    {
        QStringList linhas;
        for (const char *tabela : {"PAFMOVIMENTACAOECFR1", "PAFMOVIMENTACAOECFR2", "PAFMOVIMENTACAOECFR3",
                                   "PAFMOVIMENTACAOECFR5", "NOTASENTRADASESAIDAS", "ITENSENTRADASESAIDAS"}) {
            const QString chave = QLatin1String(tabela).startsWith(u"PAF") ? u8("INDICE") : u8("SEQUENCIAL");
            for (const fb::Row &r : db_.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(tabela), chave))) {
                QStringList valores{QLatin1String(tabela)};
                for (const fb::Value &v : r.values())
                    valores << (fb::isNull(v) ? u8("<null>") : fb::displayText(v));
                linhas << valores.join(u'|');
            }
        }
        return linhas;
    }

    static const Produto *produto(const char *codigo)
    {
        for (const Produto &p : produtos()) {
            if (qstrcmp(p.codigo, codigo) == 0)
                return &p;
        }
        return nullptr;
    }

private:
    const ShopDatabase &db_;
};

// The lines of a file, without their CR LF.
inline QList<QByteArray> linhasDoArquivo(const QString &caminho)
{
    QList<QByteArray> linhas = readBytes(caminho).split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray &l : linhas) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    return linhas;
}

// The type of a line: "50", "60M", "61R", "88SME", ...
inline QByteArray tipoDaLinha(const QByteArray &linha)
{
    if (linha.startsWith("88"))
        return linha.left(5);
    return linha.size() > 2 && std::isalpha(static_cast<unsigned char>(linha[2])) ? linha.left(3) : linha.left(2);
}

// The lines of a type.
inline QList<QByteArray> doTipo(const QList<QByteArray> &linhas, const char *tipo)
{
    QList<QByteArray> escolhidas;
    for (const QByteArray &l : linhas) {
        if (tipoDaLinha(l) == tipo)
            escolhidas << l;
    }
    return escolhidas;
}

} // namespace dolvero::test::sintegra

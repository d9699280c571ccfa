#include "common/relatorio/Listagem.h"

#include "common/consulta/FormatoCampo.h"
#include "common/impressora/PaginasTexto.h"
#include "common/relatorio/SomaRelatorio.h"
#include "common/relatorio/TabelaTexto.h"
#include "common/processo/Clock.h"

#include <map>

namespace dolvero {

namespace {

// The header of a group: its caption and the value of its field.
QString cabecalhoGrupo(const GrupoListagem &grupo, const fb::Row &linha, bool maiusculas)
{
    const QString valor = formataCampo(linha[grupo.campo]);
    if (grupo.legenda.isEmpty())
        return valor;
    return (maiusculas ? grupo.legenda.toUpper() : grupo.legenda) + QLatin1Char(' ') + valor;
}

// A caption and the value of its field in a row: "Emissão: 10/05/2024".
QString identificacaoDoGrupo(const ValorListagem &valor, const fb::Row &linha, bool maiusculas)
{
    const QString texto = formataCampo(linha[valor.campo], valor.formato).trimmed();
    if (valor.legenda.isEmpty())
        return texto;
    return (maiusculas ? valor.legenda.toUpper() : valor.legenda) + QLatin1Char(' ') + texto;
}

// The identification of a group on the dot-matrix page: three to a line.
QStringList linhasDeIdentificacao(const GrupoListagem &grupo, const fb::Row &linha)
{
    constexpr int porLinha = 3;
    constexpr int largura = Listagem::LarguraMatricial / porLinha;
    QStringList linhas;
    for (std::size_t n = 0; n < grupo.identificacao.size(); ++n) {
        const QString texto = identificacaoDoGrupo(grupo.identificacao[n], linha, true).left(largura - 1);
        if (n % porLinha == 0)
            linhas << texto;
        else
            linhas.last() = linhas.last().leftJustified(int(n % porLinha) * largura) + texto;
    }
    return linhas;
}

QString centrado(const QString &texto, int largura)
{
    const QString linha = texto.left(largura);
    return QString((largura - int(linha.size())) / 2, QLatin1Char(' ')) + linha;
}

// A line of a group's values on the dot-matrix page: the caption and the
// value at the end of the line.
QString valorDoGrupo(const ValorListagem &valor, const fb::Row &linha)
{
    const QString texto = valor.legenda.toUpper() + QLatin1Char(' ')
                          + formataCampo(linha[valor.campo], valor.formato).trimmed().rightJustified(14);
    return texto.rightJustified(Listagem::LarguraMatricial);
}

// What a group (or the whole listing) has added up: its count of rows and
// the sums of its summed columns, each amount as its column prints it.
class Acumulado
{
public:
    Acumulado(const TotaisListagem &totais, const TabelaRelatorio &tabela) : totais_(&totais), tabela_(&tabela)
    {
        for (const QString &campo : totais_->campos)
            somas_[tabela_->indice(campo)] = fb::Numeric{};
    }

    void soma(const fb::Row &linha)
    {
        ++contagem_;
        for (auto &[indice, soma] : somas_) {
            const ColunaRelatorio &coluna = tabela_->colunas()[indice];
            if (const std::optional<fb::Numeric> valor = fb::toNumeric(coluna.valor(linha)))
                soma = somaExata(soma, parcelaImpressa(*valor, coluna.formato));
        }
    }

    QStringList linhas(const TabelaTexto &texto) const
    {
        std::vector<std::pair<std::size_t, QString>> somas;
        for (const auto &[indice, soma] : somas_)
            somas.emplace_back(indice, formataCampo(fb::Value{soma}, tabela_->colunas()[indice].formato));
        return texto.totais(totais_->legenda, somas, totais_->legendaConta, contagem_);
    }

private:
    const TotaisListagem *totais_;
    const TabelaRelatorio *tabela_;
    std::map<std::size_t, fb::Numeric> somas_;
    qint64 contagem_ = 0;
};

} // namespace

Relatorio Listagem::relatorio() const
{
    Relatorio r(nome.isEmpty() ? titulo : nome);
    r.paisagem(paisagem);
    r.corpo(CorpoPontos);
    const TabelaRelatorio tabela(r, colunas);
    tabela.titulos(r.cabecalhoPadrao(titulo, subtitulos));
    r.dados(linhas);
    const double largura = r.larguraUtil();
    for (const GrupoListagem &g : grupos) {
        GrupoRelatorio &grupo = r.grupo(g.campo).repeteCabecalho().novaPagina(g.novaPagina);
        FaixaRelatorio &cabecalho = grupo.cabecalho(7);
        cabecalho
            .valor({0, 1.5, largura, 5}, [g](const fb::Row &l) -> fb::Value { return cabecalhoGrupo(g, l, false); })
            .tamanho(9)
            .negrito()
            .continuacao();
        const double terco = largura / 3;
        for (std::size_t n = 0; n < g.identificacao.size(); ++n) {
            const ValorListagem v = g.identificacao[n];
            cabecalho.valor({terco * double(n % 3), 7 + TabelaRelatorio::AlturaLinhaMm * double(n / 3), terco,
                                      TabelaRelatorio::AlturaLinhaMm},
                                     [v](const fb::Row &l) -> fb::Value { return identificacaoDoGrupo(v, l, false); });
        }
        if (!g.identificacao.empty())
            cabecalho.garanteAltura(7 + TabelaRelatorio::AlturaLinhaMm * double((g.identificacao.size() + 2) / 3)
                                             + 1);
        if (g.totais.vazio() && g.valores.empty())
            continue;
        FaixaRelatorio &rodape = grupo.rodape(0);
        if (!g.totais.vazio())
            tabela.totais(rodape, g.totais.legenda, g.totais.campos, g.totais.legendaConta);
        double y = rodape.altura();
        for (const ValorListagem &v : g.valores) {
            rodape.texto({largura - 75, y, 43, TabelaRelatorio::AlturaLinhaMm}, v.legenda).direita();
            rodape.campo({largura - 30, y, 30, TabelaRelatorio::AlturaLinhaMm}, v.campo, v.formato).direita().numero();
            y += TabelaRelatorio::AlturaLinhaMm;
        }
        if (!g.valores.empty())
            rodape.garanteAltura(y + 1.2);
    }
    tabela.linha(r.detalhe(TabelaRelatorio::AlturaLinhaMm));
    if (!semLinhas.isEmpty())
        r.semLinhas(7).texto({0, 1.5, largura, 5}, semLinhas);
    if (!totais.vazio())
        tabela.totais(r.resumo(2), totais.legenda, totais.campos, totais.legendaConta);
    return r;
}

QStringList Listagem::textoMatricial() const
{
    Relatorio pagina;
    pagina.paisagem(paisagem);
    const TabelaRelatorio tabela(pagina, colunas);
    const TabelaTexto texto(tabela, LarguraMatricial);
    const QString regua = texto.regua();
    const QDateTime agora = Clock::now();
    const QString quando = QStringLiteral("DATA: %1   HORA: %2")
                               .arg(agora.date().toString(QStringLiteral("dd/MM/yyyy")),
                                    agora.time().toString(QStringLiteral("hh:mm:ss")));
    PaginasTexto paginas(
        LinhasMatriciais,
        [&](int numero, int total) {
            QStringList cabecalho{centrado(titulo.toUpper(), LarguraMatricial)};
            for (const QString &subtitulo : subtitulos)
                cabecalho << centrado(subtitulo.toUpper(), LarguraMatricial);
            const QString paginaDe = QStringLiteral("PÁGINA: %1 DE %2").arg(numero).arg(total);
            cabecalho << quando + paginaDe.rightJustified(LarguraMatricial - int(quando.size()));
            cabecalho << regua << texto.titulos() << regua;
            return cabecalho;
        },
        {regua});

    std::vector<Acumulado> deGrupos;
    Acumulado geral(totais, tabela);
    std::vector<fb::Value> chaves;
    const fb::Row *anterior = nullptr;
    const auto fecha = [&](std::size_t desde) {
        for (std::size_t n = grupos.size(); n-- > desde;) {
            QStringList bloco = grupos[n].totais.vazio() ? QStringList() : deGrupos[n].linhas(texto);
            for (const ValorListagem &v : grupos[n].valores)
                bloco << valorDoGrupo(v, *anterior);
            paginas.acrescenta(bloco << QString());
            paginas.paraDeRepetir(int(n));
        }
        deGrupos.erase(deGrupos.begin() + std::ptrdiff_t(desde), deGrupos.end());
    };
    for (const fb::Row &linha : linhas) {
        std::vector<fb::Value> novas;
        for (const GrupoListagem &g : grupos)
            novas.push_back(linha[g.campo]);
        std::size_t nivel = 0;
        if (anterior) {
            while (nivel < novas.size() && novas[nivel] == chaves[nivel])
                ++nivel;
            fecha(nivel);
        }
        // The headers of the groups that open stay with their first row.
        QStringList bloco;
        for (std::size_t n = nivel; n < grupos.size(); ++n) {
            bloco << cabecalhoGrupo(grupos[n], linha, true) << linhasDeIdentificacao(grupos[n], linha);
            deGrupos.emplace_back(grupos[n].totais, tabela);
        }
        paginas.acrescenta(bloco + texto.linhas(linha));
        for (std::size_t n = nivel; n < grupos.size(); ++n)
            paginas.repete(int(n), {cabecalhoGrupo(grupos[n], linha, true) + QStringLiteral(" (CONT.)")});
        for (Acumulado &acumulado : deGrupos)
            acumulado.soma(linha);
        geral.soma(linha);
        chaves = std::move(novas);
        anterior = &linha;
    }
    if (anterior)
        fecha(0);
    else if (!semLinhas.isEmpty())
        paginas.acrescenta({semLinhas.toUpper()});
    if (!totais.vazio())
        paginas.acrescenta(geral.linhas(texto));
    return paginas.linhas();
}

} // namespace dolvero

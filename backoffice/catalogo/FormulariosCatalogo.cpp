#include "backoffice/catalogo/FormulariosCatalogo.h"

#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/catalogo/PainelPromocaoGrupo.h"
#include "backoffice/catalogo/TCadProduto.h"
#include "backoffice/catalogo/TFrmClassePrecos.h"
#include "backoffice/catalogo/TMateriaPrima.h"
#include "backoffice/catalogo/TPesqProdutos.h"
#include "backoffice/catalogo/TSubSecao.h"
#include "backoffice/dados/FormularioDoModulo.h"

namespace dolvero::retaguarda {

namespace {
namespace laboratorio = colunas::TBLaboratorios;
namespace secao = colunas::TBSecao;
} // namespace

std::span<const CadastroDoMenu> cadastrosCatalogo()
{
    static const CadastroDoMenu cadastros[] = {
        // "Cadastro de Laboratórios e Fabricantes": the makers of the products
        // (LABORATORIOS). A laboratory made here has no code of its own: its
        // record rule gives it 15000 plus the generator. ENTER moves to the
        // next control wherever it is pressed, on a button too.
        {.item = "LaboratriosFabricantes1",
         .legenda = "Laboratórios/Fabricantes",
         .modo = ModoFormulario::Mostra,
         .registro = {.classe = "TLaboratorios",
                      .objeto = "Laboratorios",
                      .titulo = "Cadastro de Laboratórios e Fabricantes",
                      .consulta = &consultas::TBLaboratorios,
                      .rotuloPesquisa = "Digite o código ou nome do laboratório",
                      .colunas = {{laboratorio::Codigo, u"Código", 70}, {laboratorio::Nome, u"Nome"}},
                      .tamanhoPesquisa = 40,
                      .campos = {{laboratorio::Nome, u"Nome"}},
                      .tamanho = {520, 460},
                      .mensagemExclusao = "Confirma a exclusão ?",
                      .enterNosBotoes = true}},
        // "Cadastro de Classes de Produtos": the classes (SECAO) that group
        // the products, with the promotion of every product of the class on
        // it.
        {.item = "ClassesdeProdutos1",
         .legenda = "Classes de Produtos",
         .modo = ModoFormulario::Mostra,
         .registro = {.classe = "TSecao",
                      .objeto = "Secao",
                      .titulo = "Cadastro de Classes de Produtos",
                      .consulta = &consultas::TBSecao,
                      .rotuloPesquisa = "Digite o código ou nome da classe",
                      .colunas = {{secao::Codigo, u"Código", 70}, {secao::Secao, u"Nome da Classe"}},
                      .campos = {{secao::Secao, u"Nome da Classe"}},
                      .tamanho = {560, 520},
                      .mensagemExclusao = "Deseja excluir esta seção ?",
                      .bipaAntesDeExcluir = true,
                      .complemento = [](FormularioCadastro &classes, ModuloDados &dm) -> QWidget * {
                          return new PainelPromocaoGrupo(static_cast<TDatacliente &>(dm).QExec, GrupoPromocao::Classe,
                                                         classes.consulta());
                      }}},
    };
    return cadastros;
}

void registraFormulariosCatalogo()
{
    registraFormularioDoModulo<TCadProduto>();
    // The picker of the product register's composition, opened by it.
    registraFormulario(TPesqProdutos::staticMetaObject, [](QWidget *dono) -> QWidget * {
        auto *cadastro = qobject_cast<TCadProduto *>(dono);
        if (!Datacliente || !cadastro)
            return nullptr;
        const QString produto = fb::toText(cadastro->TBProdutos.campo(colunas::TBProdutos::Codigo)).value_or(QString());
        return new TPesqProdutos(*Datacliente, cadastro->TBMatPrimaProd, produto, dono);
    });
    registraCadastros(cadastrosCatalogo());
    registraFormularioDoModulo<TSubSecao>();
    registraFormularioDoModulo<TFrmClassePrecos>();
    registraFormularioDoModulo<TMateriaPrima>();
}

} // namespace dolvero::retaguarda

/*
 * Checks models that describe live elements, the links that carry values between them, the class
 * tree and the system register. A model is held by the element it describes and shares its name; a
 * link made between two models is carried out by ApplyModelLink. What that does depends on the
 * link's ends: an element's reference is written into a property, text goes from property to
 * property, and an element linked to an element is appended to it. The containers tested here are
 * made when first read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/Models.h"
#include "framework/NerionClasses.h"
#include "framework/SystemRegister.h"
#include "framework/World.h"

namespace {

class THolder : public TOwnerEntity {
  SX_CLASS(THolder)
 public:
  TElement* Target = nullptr;
  std::string Label;
};

const TClassInfo& THolder::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<THolder>("THolder", &TOwnerEntity::StaticClass(), "Tests")
      .field("Target", &THolder::Target)
      .field("Label", &THolder::Label);
  return info;
}

// Adds nothing to its parent; with THolderGrandChild it gives the class tree three generations to
// sort.
class THolderChild : public THolder {
  SX_CLASS(THolderChild)
};

const TClassInfo& THolderChild::StaticClass() {
  return rtl::PlainClassInfo<THolderChild>("THolderChild", THolder::StaticClass(), "Tests");
}

class THolderGrandChild : public THolderChild {
  SX_CLASS(THolderGrandChild)
};

const TClassInfo& THolderGrandChild::StaticClass() {
  return rtl::PlainClassInfo<THolderGrandChild>("THolderGrandChild", THolderChild::StaticClass(), "Tests");
}

struct Models : ::testing::Test {
  void SetUp() override {
    RegisterFrameworkClasses();
    // SetUp runs before each test, but the registry outlasts them, so these classes are registered
    // only once.
    static bool once = false;
    if (!once) {
      for (auto* c : {&THolder::StaticClass(), &THolderChild::StaticClass(), &THolderGrandChild::StaticClass()})
        RegisterElementClass(*c);
      once = true;
    }
  }

  // An element described by a model of the same name that it holds.
  static TElementModel* Described(THolder* element, const char* name) {
    element->SetName(name);
    auto* model = new TElementModel;
    model->SetName(name);
    model->ElementClassName = element->ClassName();
    // From here the element holds its model, so a described holder is not empty; the append test
    // therefore compares with the count it had before.
    element->SetNextElement(model);
    return model;
  }
};

}  // namespace

TEST_F(Models, ElementToPropertyLinkWritesTheReference) {
  std::unique_ptr<THolder> a(new THolder), b(new THolder);
  TElementModel* ma = Described(a.get(), "A");
  TElementModel* mb = Described(b.get(), "B");
  mb->SetNewPropertyName("Target");
  TPropertyModel* target = mb->GetLastPropertyModel();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->GetModelElement(), b.get());
  target->SetNewSourceLink(ma);
  // SetNewSourceLink keeps the link with the destination, on which it was called;
  // SetNewDestinationLink below keeps it with the source.
  auto* link = dynamic_cast<TModelLink*>(target->GetLinks()->GetElement(0));
  ASSERT_TRUE(link);
  EXPECT_EQ(link->GetSource(), ma);
  EXPECT_EQ(link->GetDestination(), target);
  ApplyModelLink(link);
  EXPECT_EQ(b->Target, a.get());
  EXPECT_FALSE(target->GetNoLinks());
}

TEST_F(Models, PropertyToPropertyLinkCopiesTheText) {
  std::unique_ptr<THolder> a(new THolder), b(new THolder);
  a->Label = "štítek";
  TElementModel* ma = Described(a.get(), "A");
  TElementModel* mb = Described(b.get(), "B");
  ma->SetNewPropertyName("Label");
  mb->SetNewPropertyName("Label");
  mb->GetLastPropertyModel()->SetNewSourceLink(ma->GetLastPropertyModel());
  ApplyModelLink(static_cast<TModelLink*>(mb->GetLastPropertyModel()->GetLinks()->GetElement(0)));
  EXPECT_EQ(b->Label, "štítek");
}

TEST_F(Models, ElementToElementLinkAppendsOnce) {
  std::unique_ptr<THolder> a(new THolder), b(new THolder);
  TElementModel* ma = Described(a.get(), "A");
  TElementModel* mb = Described(b.get(), "B");
  ma->SetNewDestinationLink(mb);
  TEntity* links = ma->GetLinks();
  auto* link = static_cast<TModelLink*>(links->GetElement(0));
  EXPECT_EQ(link->GetSource(), ma);
  EXPECT_EQ(link->GetDestination(), mb);
  int before = b->GetCount();
  ApplyModelLink(link);
  // The second run finds a already in b and must not append it again.
  ApplyModelLink(link);
  EXPECT_EQ(b->GetCount(), before + 1);
  EXPECT_EQ(b->IndexOf(a.get()), before);
  a.release();  // b holds it now and frees it
}

TEST_F(Models, SubContainersAreCreatedOnFirstReadOnly) {
  TToolModel m;
  EXPECT_TRUE(m.GetNoModelProperties());
  EXPECT_TRUE(m.GetNoModelElements());
  EXPECT_TRUE(m.GetNoImages());
  EXPECT_TRUE(m.GetNoModelTools());
  EXPECT_EQ(m.GetCount(), 0);
  TModelProperties* created = m.GetModelProperties();
  EXPECT_EQ(created, m.FindByName("PROPERTIES"));
  EXPECT_EQ(m.GetPropValue("Properties"), m.GetPropValue("ModelProperties"));
  m.SetNewImage("tool.bmp");
  m.SetNewElementName("child");
  m.SetNewToolName("sub");
  EXPECT_EQ(m.GetLastTool()->GetName(), "sub");
  // Reading ModelProperties has made the container but no property in it, so the last one is null.
  EXPECT_EQ(m.GetLastPropertyModel(), nullptr);
  EXPECT_FALSE(m.GetNoImages());
  // Items of the properties container are addressable as properties.
  TModelProperties* props = m.GetModelProperties();
  props->SetPropValue("Caption", "Dělení");
  TPropertyModel* caption = static_cast<TPropertyModel*>(props->FindByName("Caption"));
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->Value, "Dělení");
  // Writing an unknown name made a property model with the text in Value; reading gives that
  // model's reference number, not the text.
  EXPECT_EQ(props->GetPropValue("Caption"), std::to_string(caption->RefNumber()));
  // Even this read makes a model for the unknown name, so Caption and Width come to two.
  props->GetPropValue("Width");
  EXPECT_EQ(props->GetCount(), 2);
}

TEST_F(Models, ClassTreeKeepsModelsUnderTheirNearestAncestor) {
  TInheritanceModelEntity tree;
  tree.SetNewClassName("THolderGrandChild");
  // The ancestor arrives second and has to take the existing grandchild node below it.
  tree.SetNewClassName("THolder");
  ASSERT_EQ(tree.GetItems()->GetCount(), 1);
  auto* top = static_cast<TInheritanceModel*>(tree.GetItems()->GetElement(0));
  EXPECT_EQ(top->GetElementClassName(), "THolder");
  EXPECT_EQ(static_cast<TInheritanceModel*>(top->GetItems()->GetElement(0))->GetElementClassName(), "THolderGrandChild");
  // A model for the class in between goes between them.
  tree.SetNewClassName("THolderChild");
  auto* mid = static_cast<TInheritanceModel*>(top->GetItems()->GetElement(0));
  EXPECT_EQ(mid->GetElementClassName(), "THolderChild");
  EXPECT_EQ(static_cast<TInheritanceModel*>(mid->GetItems()->GetElement(0))->GetElementClassName(), "THolderGrandChild");

  tree.SetFindClassName("THolderGrandChild");
  EXPECT_EQ(tree.GetActualClassName(), "THolderGrandChild");
  tree.SetDeleteActualItem(true);
  EXPECT_EQ(tree.Error, 3);
  tree.SetFindClassName("THolderGrandChild");
  EXPECT_FALSE(tree.GetIsError());
  // The grandchild's node was deleted, so the search settles on its nearest ancestor in the tree
  // and counts as a success.
  EXPECT_EQ(tree.GetActualClassName(), "THolderChild");
  tree.SetFindClassName("TEntity");
  // TEntity is registered but has no entry at or above it, which gives 1; a class nobody
  // registered gives 2.
  EXPECT_EQ(tree.Error, 1);
  tree.SetFindClassName("TNoSuch");
  EXPECT_EQ(tree.Error, 2);
  EXPECT_EQ(tree.GetActualClassName(), "NIL");
  EXPECT_TRUE(tree.GetIsError());
  tree.SetActualClassName("THolder");
  // The failed search left no actual item to rename, hence 3; after a search that succeeds the
  // same write works.
  EXPECT_EQ(tree.Error, 3);
  tree.SetFindClassName("THolderChild");
  tree.SetActualClassName("THolderGrandChild");
  EXPECT_EQ(tree.GetActualClassName(), "THolderGrandChild");
  EXPECT_EQ(tree.GetItemClassName(), "TInheritanceModel");
  tree.SetItemClassName("TEntity");
  EXPECT_EQ(tree.GetItemClassName(), "TInheritanceModel");
}

TEST_F(Models, SystemRegisterCreatesItsListsOnFirstRead) {
  TWorld world;
  TSystemRegister* reg = world.GetSystemRegister();
  EXPECT_EQ(reg->GetCount(), 0);
  TStringListElement* images = reg->GetImages();
  EXPECT_EQ(images->GetName(), "IMAGES");
  EXPECT_EQ(reg->GetCursors()->GetName(), "CURSORS");
  TRegisterClassModels* models = reg->GetClassModels();
  EXPECT_EQ(models->GetName(), "CLASS MODELS");
  // Images, cursors and class models, each added by its first read; the next read gives the same
  // object.
  EXPECT_EQ(reg->GetCount(), 3);
  EXPECT_EQ(reg->GetImages(), images);
  models->SetNewClassName("TEntity");
  TRegisterClassModel* m = models->GetActualClassModel();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetPropertyModels()->GetName(), "PROPERTY MODELS");
  EXPECT_EQ(m->GetShell()->GetName(), "SHELL");
  // Each part of the path is read as a property of the object before it.
  EXPECT_EQ(world.GetPathValue("SystemRegister.ClassModels.ActualClassName"), "TEntity");
}

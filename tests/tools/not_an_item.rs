#[derive(Serialize, Deserialize)]
#[allow(dead_code)]
pub fn not_an_item() {}
